// The window reading the emulated altimeter through the real avrdude, as a user would.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "device/avrdude_dump_thread.h"
#include "logbook/logbook_model.h"
#include "shell/main_window.h"
#include "support/dump_builder.h"
#include "support/emulator_session.h"
#include "support/fault_folder.h"
#include "support/window_read_steps.h"
#include "views/flight_data_table.h"
#include "views/simple_graph_widget.h"

using tavorin::MainWindow;
using tavorin::UserDialogs;
using namespace tavorin::test;

namespace {

// A limit, not a delay: QTRY_VERIFY_WITH_TIMEOUT polls and goes on as soon as the read has ended,
// so only a read that hangs costs the whole 60 s.
constexpr int READ_TIMEOUT_MS = 60000;

// Looks through /proc, so it works on Linux only. The marker is sought as plain bytes in each
// command line, whose arguments are parted by NUL bytes: it has to lie within one argument and be
// rare enough that no unrelated process carries it.
bool process_alive(const QByteArray &command_line_marker)
{
    // A snapshot: a process that ends after the listing has no cmdline left to open and is passed
    // over.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(command_line_marker))
            return true;
    }
    // A killed process that its parent has not yet reaped ends up here too, since its cmdline
    // reads as empty.
    return false;
}

} // namespace

// Most of these tests take the same path: an EmulatorSession serves an EEPROM image on a
// pseudo-terminal, a WindowFixture opens the window on its own data folder, read_through starts
// the read, and the test waits for is_reading() to turn false. Only then are the log, the recorded
// dialogs, the tab and the data folder judged. The outcome is read from the end of the log, as the
// number of lines avrdude prints in between is not fixed.
class TestReadWorkflow : public QObject {
    Q_OBJECT

private slots:
    void reading_the_altimeter_shows_its_flight()
    {
        const QByteArray eeprom = tavorin::test::realistic_flight_eeprom();
        // Declared before the fixture, so destroyed after it: the programmer is still there while
        // the window goes.
        EmulatorSession emulator(TAVORIN_EMULATOR, QStringLiteral("normal"), eeprom);
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        // Checked before the read, so that a system without avrdude fails here and not as a
        // puzzling read error.
        QVERIFY(window.backend_lbl->text().endsWith(QStringLiteral("(Hazır)")));

        read_through(fixture, emulator.pty_path());
        QVERIFY(window.is_reading());
        QVERIFY(!window.btn_read->isEnabled());
        QVERIFY(!window.btn_load->isEnabled());
        QVERIFY(!window.progress->isHidden());
        // With the minimum at 0 as well, Qt draws a busy bar that shows no percentage.
        QCOMPARE(window.progress->maximum(), 0);
        // The wait runs the event loop, without which nothing the reading thread queues for the
        // window would arrive.
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QString dump = only_dump_file(fixture);
        // avrdude wrote a temporary that took the dump's name.
        QVERIFY(
            QDir(fixture.data_dir()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
        // An empty path is how only_dump_file tells that there is no dump; the failed read below
        // relies on the same answer.
        QVERIFY(!dump.isEmpty());
        const QString native_dump = QDir::toNativeSeparators(dump);
        const QStringList lines = log_lines(window);
        QCOMPARE(lines.mid(0, 3),
                 QStringList({">>> BAĞLANTI BAŞLATILIYOR...", "Port: " + emulator.pty_path(),
                              "Dosya: " + native_dump}));
        // Three opening lines and three closing ones (a blank, the success, the warning) make 6,
        // so more than 6 means that avrdude's output reached the log as well.
        QVERIFY2(lines.size() > 6, qPrintable(lines.join('\n')));
        // avrdude's own lines come between the opening lines and the outcome.
        QVERIFY(lines.mid(3).join('\n').contains(QStringLiteral("avrdude")));
        QCOMPARE(lines.at(lines.size() - 3), QString());
        // Second from the end, because a warning follows it: 58 samples at 200 Hz last 0.29 s, far
        // from the header's 29 s. The read still counts as a success.
        QCOMPARE(lines.at(lines.size() - 2), ">>> İŞLEM BAŞARILI: " + native_dump);
        // The emulated altimeter's 58 samples do not fill its header's 29 s at 200 Hz.
        QVERIFY(lines.last().startsWith(QStringLiteral(">>> UYARI: Başlıktaki uçuş süresi")));

        QFile file(dump);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The image must come through the programmer, avrdude and the renaming byte for byte.
        QCOMPARE(file.readAll(), eeprom);
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        // A decoded flight moves the window to tab 1; the tests whose read fails or does not
        // decode expect it to stay on 0.
        QCOMPARE(window.tab_widget->currentIndex(), 1);
        QCOMPARE(window.flight_table->records_table->model()->rowCount(), 58);
        QCOMPARE(window.graph_widget->times().size(), 58);
        QVERIFY(window.btn_read->isEnabled());
        QVERIFY(window.btn_load->isEnabled());
        QVERIFY(window.progress->isHidden());
        QVERIFY(fixture.dialogs.messages.isEmpty());

        // The read is in the logbook, its dump left where the read wrote it.
        QVERIFY(window.logbook_model);
        // Has to come before entry(0): a failing QCOMPARE leaves the test, so row 0 is not asked
        // of an empty logbook.
        QCOMPARE(window.logbook_model->rowCount(), 1);
        QCOMPARE(window.logbook_model->entry(0).dump_path, QFileInfo(dump).absoluteFilePath());
        QCOMPARE(window.logbook_model->entry(0).sample_count, 58);
        QVERIFY(!QFileInfo::exists(QDir(fixture.data_dir()).filePath("flights")));

        // Compared as raw text, so the blank after the colon counts, and the paths must hold
        // nothing that JSON would escape.
        const QByteArray config = fixture.read_config();
        QVERIFY(config.contains("\"com_port\": \"" + emulator.pty_path().toUtf8() + "\""));
        QVERIFY(config.contains("\"last_dump_file\": \"" + native_dump.toUtf8() + "\""));
    }

    // The real avrdude's lines for each fault of the emulated programmer name their probable
    // cause just before the error line; the box stays as it was.
    void a_failed_read_names_its_probable_cause_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("cause");
        // The first column goes to the emulator as its mode. The cause is given only up to its
        // colon, leaving the wording after it free to change.
        QTest::newRow("no target power") << "no-target-power"
                                         << "Kartta güç yok:";
        QTest::newRow("wrong signature") << "wrong-signature"
                                         << "Yanlış yonga ya da imza:";
    }
    void a_failed_read_names_its_probable_cause()
    {
        QFETCH(QString, mode);
        QFETCH(QString, cause);
        EmulatorSession emulator(TAVORIN_EMULATOR, mode, tavorin::test::realistic_flight_eeprom());
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        read_through(fixture, emulator.pty_path());
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QStringList lines = log_lines(window);
        QCOMPARE(lines.last(), QStringLiteral(">>> HATA: Çıkış kodu: 1"));
        QVERIFY2(lines.at(lines.size() - 2).startsWith(">>> Olası neden: " + cause),
                 qPrintable(lines.join('\n')));
        // Exactly one cause is named, even if several of avrdude's lines point to it.
        QCOMPARE(lines.filter(QStringLiteral(">>> Olası neden: ")).size(), 1);
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QVERIFY(fixture.dialogs.messages.first().text.endsWith(
            QStringLiteral("Lütfen COM portunu, bağlantıyı ve avrdude ayarlarını kontrol et.")));
    }

    // A failure with no known cause: the line before the error is blank, so none is guessed. Here
    // the box is compared whole, where the test above looks only at how its text ends.
    void a_refused_read_explains_the_failure()
    {
        EmulatorSession emulator(TAVORIN_EMULATOR, QStringLiteral("read-refused"),
                                 tavorin::test::realistic_flight_eeprom());
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        read_through(fixture, emulator.pty_path());
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QStringList lines = log_lines(window);
        QCOMPARE(lines.last(), QStringLiteral(">>> HATA: Çıkış kodu: 1"));
        QCOMPARE(lines.at(lines.size() - 2), QString());
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        const auto &box = fixture.dialogs.messages.first();
        QCOMPARE(box.kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(box.parent, &window);
        QCOMPARE(box.title, QStringLiteral("EEPROM Okuma Hatası"));
        QCOMPARE(box.text, QStringLiteral("EEPROM okuma sırasında bir hata oluştu.\n\nDetay: Çıkış "
                                          "kodu: 1\n\nLütfen COM portunu, bağlantıyı ve avrdude "
                                          "ayarlarını kontrol et."));
        QVERIFY(only_dump_file(fixture).isEmpty());
        // Nor is what avrdude wrote before it failed left under a temporary name.
        QVERIFY(
            QDir(fixture.data_dir()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
        QVERIFY(window.btn_read->isEnabled());
        QVERIFY(window.progress->isHidden());
        QCOMPARE(window.tab_widget->currentIndex(), 0);
    }

    // The data folder's disk is full when the flier reads: avrdude says it is done, but its
    // file stays empty. The read fails and says so; no empty dump is left to be taken for an
    // empty altimeter.
    void a_full_disk_fails_the_read_and_keeps_no_empty_dump()
    {
        EmulatorSession emulator(TAVORIN_EMULATOR, QStringLiteral("normal"),
                                 tavorin::test::realistic_flight_eeprom());
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        WindowFixture fixture;
        // The folder has to exist before a disk can be mounted over it.
        QVERIFY(QDir().mkpath(fixture.data_dir()));
        SmallDiskAt disk(fixture.data_dir(), 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.failure()));
        MainWindow &window = fixture.open();
        // Filled only after the window has opened, so that the lack of room meets the read and not
        // the start.
        QVERIFY(disk.fill());
        read_through(fixture, emulator.pty_path());
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QString error = QStringLiteral("Kritik Hata: Döküm kaydedilemedi: avrdude dosyaya "
                                             "hiç bayt yazamadı (disk dolu olabilir); uçuş verisi "
                                             "cihazda duruyor");
        const QStringList lines = log_lines(window);
        QCOMPARE(lines.last(), ">>> HATA: " + error);
        QVERIFY(lines.filter(QStringLiteral("İŞLEM BAŞARILI")).isEmpty());
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.messages.first().title, QStringLiteral("EEPROM Okuma Hatası"));
        QVERIFY(fixture.dialogs.messages.first().text.contains(error));
        // The open-ended pattern also catches a dump still under its temporary name, such as one
        // ending in .bin.part.
        QCOMPARE(QDir(fixture.data_dir()).entryList({"eeprom_dump_*"}, QDir::Files), QStringList());
        QCOMPARE(window.tab_widget->currentIndex(), 0);
        // The disk is declared after the fixture and would be destroyed first, with the window
        // still using the folder on it.
        fixture.window.reset(); // before its disk goes
    }

    // 256 bytes of 0xFF are what an erased EEPROM holds. The read itself succeeds and says so;
    // that there is no flight in it is told by two more log lines, without a box.
    void a_dump_that_does_not_decode_warns_after_success()
    {
        EmulatorSession emulator(TAVORIN_EMULATOR, QStringLiteral("normal"),
                                 QByteArray(256, '\xff'));
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        read_through(fixture, emulator.pty_path());
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QStringList lines = log_lines(window);
        QVERIFY(lines.at(lines.size() - 3).startsWith(QStringLiteral(">>> İŞLEM BAŞARILI: ")));
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral(">>> UYARI: Veri çözülemedi."));
        QCOMPARE(lines.last(), QStringLiteral("EEPROM tamamen temizlenmiş - veri yok"));
        QVERIFY(fixture.dialogs.messages.isEmpty());
        QCOMPARE(window.tab_widget->currentIndex(), 0);
    }

    void a_missing_tool_stops_before_reading()
    {
        QTemporaryDir empty_path;
        const QByteArray path = qgetenv("PATH");
        // Set before the window opens, so that its search for avrdude on the system finds nothing.
        qputenv("PATH", empty_path.path().toUtf8());
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        QCOMPARE(window.backend_lbl->text(), QStringLiteral("Hata: Sürücü dosyaları eksik!"));
        fixture.ports = QStringList{QStringLiteral("/dev/ttyUSB0")};
        window.refresh_ports_smart();
        // With a port chosen, the missing tool is the only thing left to stop the read.
        window.com_combo->setCurrentIndex(0);
        window.btn_read->click();
        // The variable belongs to the whole process. It is put back before the checks below, as a
        // failing one returns at once, and a later test's script finds sleep through it.
        qputenv("PATH", path);

        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.messages[0].kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(fixture.dialogs.messages[0].title, QStringLiteral("Hata"));
        QCOMPARE(fixture.dialogs.messages[0].text,
                 QStringLiteral("avrdude bulunamadı! 'tools' klasörünü kontrol edin."));
        QVERIFY(!window.is_reading());
        QVERIFY(window.progress->isHidden());
        QVERIFY(window.log_text->toPlainText().isEmpty());
        // The settings were saved before the tool was looked for.
        QVERIFY(fixture.read_config().contains("\"com_port\": \"/dev/ttyUSB0\""));
        // The coming dump's name is already among the saved settings, although no read has made
        // the file.
        QVERIFY(fixture.read_config().contains("eeprom_dump_"));
    }

    void no_port_chosen_only_warns()
    {
        WindowFixture fixture;
        fixture.ports = QStringList{QStringLiteral("/dev/ttyUSB0")};
        MainWindow &window = fixture.open();
        // click() does nothing on a disabled button, so the window must be in the connected state
        // for the click to reach the port check.
        window.set_connected_state(); // a vanished port leaves the connected state behind
        window.btn_read->click();
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.messages[0].kind, UserDialogs::MessageKind::Warning);
        QCOMPARE(fixture.dialogs.messages[0].title, QStringLiteral("Hata"));
        QCOMPARE(fixture.dialogs.messages[0].text, QStringLiteral("Port seçilmedi."));
        // Refused before the settings are saved, unlike the missing tool above, which leaves a
        // config behind.
        QVERIFY(!QFile::exists(fixture.config_path()));
        QVERIFY(!window.is_reading());
    }

    void closing_during_a_read_stops_the_tool()
    {
        // A tool that never ends on its own.
        QTemporaryDir tools;
        const QString tool = tools.filePath(QStringLiteral("avrdude"));
        {
            // The inner scope closes the script before it is run; Linux refuses to execute a file
            // that is still open for writing.
            QFile script(tool);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // exec turns the shell itself into sleep, so stopping the tool's process stops the
            // sleep; a child of the shell could outlive it. The odd 6007 is the marker
            // process_alive looks for.
            script.write("#!/bin/sh\necho okuma basladi\nexec sleep 6007\n");
        }
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WindowFixture fixture;
        // A single arg() fills both %1 places, so the script also stands as its own avrdude.conf.
        // Written before the window opens and loads its settings.
        fixture.write_config(QStringLiteral("{\"avrdude_path\": \"%1\", \"avrdude_conf\": \"%1\"}")
                                 .arg(tool)
                                 .toUtf8());
        fixture.ports = QStringList{QStringLiteral("/dev/ttyFAKE0")};
        MainWindow &window = fixture.open();
        window.com_combo->setCurrentIndex(0);
        window.btn_read->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.log_text->toPlainText().contains("okuma basladi"), 10000);
        // Shows that the marker can be found while the tool runs; without this, its absence after
        // closing would prove nothing.
        QVERIFY(process_alive("6007"));

        // The port vanishes and comes back mid-read: the read goes on, no second read starts.
        fixture.ports = QStringList();
        window.refresh_ports_smart();
        QVERIFY(!window.btn_read->isEnabled());
        fixture.ports = QStringList{QStringLiteral("/dev/ttyFAKE0")};
        window.refresh_ports_smart();
        QVERIFY(!window.conn_text->isHidden());
        QVERIFY(!window.btn_read->isEnabled());
        QVERIFY(window.is_reading());

        // Nothing waits between close() and the next two checks, so the tool must have ended by
        // the time close() returns.
        QVERIFY(window.close());
        QVERIFY(!window.is_reading());
        QVERIFY(!process_alive("6007"));
        QVERIFY(fixture.read_config().contains("\"com_port\": \"/dev/ttyFAKE0\""));
        QTest::qWait(50); // late signals of the stopped read must not reach the user
        QVERIFY(fixture.dialogs.messages.isEmpty());
    }
};

// Real widgets need a QApplication, so this is not the GUILESS variant. The tests run in the order
// they are declared, in one process.
QTEST_MAIN(TestReadWorkflow)
#include "test_read_workflow.moc"
