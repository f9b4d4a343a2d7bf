// The window during a read against the fake tool: the stop button, a flood of tool lines, and
// files that must not be loaded.
#include <QtTest>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <sys/stat.h>

#include "session/read_session.h"
#include "support/dump_builder.h"
#include "support/fault_folder.h"
#include "support/window_read_steps.h"
#include "views/flight_data_table.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using tavorin::UserDialogs;
using namespace tavorin::test;

namespace {

constexpr int OUTCOME_TIMEOUT_MS = 20000;

// Makes the fake tool, running `actions`, the window's avrdude, and one port current;
// `more_config` adds members to config.json.
MainWindow &open_with_tool(WindowFixture &fixture, const QStringList &actions,
                           const QString &more_config = QString())
{
    QString script = QStringLiteral("#!/bin/sh\nexec '%1'").arg(TAVORIN_FAKE_TOOL);
    for (const QString &action : actions)
        script += QStringLiteral(" '%1'").arg(action);
    const QString tool = fixture.write_file(QStringLiteral("avrdude"), script.toUtf8() + "\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fixture.write_config(QStringLiteral("{\"avrdude_path\": \"%1\", \"avrdude_conf\": \"%1\"%2}")
                             .arg(tool, more_config)
                             .toUtf8());
    fixture.ports = QStringList{QStringLiteral("/dev/ttyFAKE0")};
    MainWindow &window = fixture.open();
    window.com_combo->setCurrentIndex(0);
    return window;
}

} // namespace

class TestWindowRead : public QObject {
    Q_OBJECT

private slots:
    // A programmer that stops answering: the read ends after config.json's read_timeout_s
    // without a new line, with the error line and the usual box.
    void a_silent_read_is_stopped_after_the_read_timeout()
    {
        WindowFixture fixture;
        MainWindow &window = open_with_tool(fixture, {"out:attempt 1 of 10\\n", "sleep:60000"},
                                            QStringLiteral(", \"read_timeout_s\": 1"));
        window.btn_read->click();
        QVERIFY(window.is_reading());
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), OUTCOME_TIMEOUT_MS);
        const QString error = QStringLiteral("Kritik Hata: Cihaz 1 sn yanıt vermedi");
        QCOMPARE(log_lines(window).last(), ">>> HATA: " + error);
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.messages.first().kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(fixture.dialogs.messages.first().title, QStringLiteral("EEPROM Okuma Hatası"));
        QVERIFY(fixture.dialogs.messages.first().text.contains("Detay: " + error));
    }

    // The timeout's key stays out of config.json until the user sets it.
    void the_read_timeout_is_not_written_by_default()
    {
        WindowFixture fixture;
        MainWindow &window = open_with_tool(fixture, {"out:okuma\\n", "sleep:60000"});
        window.btn_read->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.log_text->toPlainText().contains("okuma"),
                                 OUTCOME_TIMEOUT_MS);
        window.btn_stop->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), OUTCOME_TIMEOUT_MS);
        QVERIFY(fixture.read_config().contains("last_dump_file"));
        QVERIFY(!fixture.read_config().contains("read_timeout_s"));
    }

    // A data folder that takes no file: the read never starts, one error line names the
    // folder, and no box opens.
    void a_read_into_an_unwritable_data_folder_is_refused()
    {
        WindowFixture fixture;
        MainWindow &window = open_with_tool(fixture, {"out:okuma basladi\\n"});
        const QString folder = fixture.data_dir();
        const QString before = window.log_text->toPlainText();
        const tavorin::test::ReadOnlyFolder read_only(folder);
        if (read_only.mount_refused())
            QSKIP(qPrintable(*read_only.failure()));
        QVERIFY2(!read_only.failure(), qPrintable(read_only.failure().value_or(QString())));

        window.btn_read->click();
        QVERIFY(!window.is_reading());
        QVERIFY(window.btn_stop->isHidden());
        QVERIFY(fixture.dialogs.messages.isEmpty());
        const QStringList added =
            window.log_text->toPlainText().mid(before.size()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(added.size(), 1);
        QVERIFY2(
            added.first().startsWith(">>> HATA: Veri klasörüne yazılamıyor, okuma başlatılmadı: " +
                                     QDir::toNativeSeparators(folder)),
            qPrintable(added.first()));
        QTest::qWait(200); // a tool that had started would have written by now
        QVERIFY(!window.log_text->toPlainText().contains("okuma basladi"));
    }

    void the_stop_button_shows_only_while_reading()
    {
        WindowFixture fixture;
        MainWindow &window = open_with_tool(fixture, {"out:okuma basladi\\n", "sleep:60000"});
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Idle: the stop button takes no room; the load button follows the read button.
        QVERIFY(window.btn_stop->isHidden());
        QCOMPARE(window.btn_load->y(), window.btn_read->geometry().bottom() + 1 + 20);

        window.btn_read->click();
        QVERIFY(window.is_reading());
        QVERIFY(window.btn_stop->isVisible());
        QVERIFY(window.btn_stop->isEnabled());
        QCOMPARE(window.btn_stop->text(), QStringLiteral("DURDUR"));
        QVERIFY(!window.btn_read->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(window.log_text->toPlainText().contains("okuma basladi"),
                                 OUTCOME_TIMEOUT_MS);

        window.btn_stop->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), OUTCOME_TIMEOUT_MS);
        const QStringList lines = log_lines(window);
        QCOMPARE(lines.mid(lines.size() - 3),
                 QStringList({"okuma basladi", "", ">>> HATA: Kritik Hata: İşlem durduruldu"}));
        QVERIFY(window.btn_stop->isHidden());
        QVERIFY(window.progress->isHidden());
        QVERIFY(window.btn_read->isEnabled());
        // The layout closes the stop button's gap on its next pass of the event loop.
        QTRY_COMPARE(window.btn_load->y(), window.btn_read->geometry().bottom() + 1 + 20);
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.messages[0].kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(fixture.dialogs.messages[0].title, QStringLiteral("EEPROM Okuma Hatası"));
        QVERIFY(fixture.dialogs.messages[0].text.contains("Detay: Kritik Hata: İşlem durduruldu"));
    }

    void a_flood_keeps_the_newest_lines_in_order()
    {
        WindowFixture fixture;
        MainWindow &window = open_with_tool(fixture, {"lines:10050"});
        window.btn_read->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), OUTCOME_TIMEOUT_MS);
        // 3 opening lines, 10050 tool lines, an empty line, the outcome and the load's error
        // (the fake tool writes no dump): the newest 10000 of them.
        const QStringList lines = log_lines(window);
        QCOMPARE(lines.size(), tavorin::LOG_MAX_LINES);
        QCOMPARE(lines.first(), QStringLiteral("line 53"));
        for (int i = 0; i < lines.size() - 3; ++i)
            QCOMPARE(lines.at(i), QStringLiteral("line %1").arg(53 + i));
        QCOMPARE(lines.at(lines.size() - 4), QStringLiteral("line 10049"));
        QCOMPARE(lines.at(lines.size() - 3), QString());
        QVERIFY(lines.at(lines.size() - 2).startsWith(QStringLiteral(">>> İŞLEM BAŞARILI: ")));
        QCOMPARE(lines.last(), QStringLiteral(">>> HATA: No such file or directory"));
    }

    void files_that_are_not_dumps_are_refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "Seçilen yol bir klasör, dosya değil: ";
        QTest::newRow("fifo") << "fifo"
                              << "Seçilen yol normal bir dosya değil (aygıt ya da FIFO): ";
        QTest::newRow("endless device")
            << "/dev/zero"
            << "Seçilen yol normal bir dosya değil (aygıt ya da FIFO): ";
    }
    void files_that_are_not_dumps_are_refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        WindowFixture fixture;
        const QString good =
            fixture.write_file("good.bin", tavorin::test::realistic_flight_eeprom());
        QString path = kind;
        if (kind == "folder") {
            path = fixture.root_path() + "/folder.bin";
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "fifo") {
            path = fixture.root_path() + "/pipe.bin";
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        MainWindow &window = fixture.open();
        window.process_file(good);
        window.log_text->clear(); // the good flight's sample-rate line

        window.process_file(path); // a FIFO without a writer would block the open for ever

        QCOMPARE(window.log_text->toPlainText(), ">>> HATA: " + reason + path);
        QCOMPARE(window.flight_table->records_table->model()->rowCount(), 58);
    }

    void the_window_asks_the_dialogs_it_was_given()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        const tavorin::test::FakeDialogs installed_later; // now the global dialogs
        window.set_connected_state();
        window.btn_read->click(); // no port chosen
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.messages[0].text, QStringLiteral("Port seçilmedi."));
        QVERIFY(installed_later.messages.isEmpty());
    }

    void a_data_folder_that_cannot_be_made_is_reported_at_start()
    {
        WindowFixture fixture;
        // A file where the data folder's parent should be.
        const QString parent = QFileInfo(fixture.data_dir()).path();
        fixture.write_file(QFileInfo(parent).fileName(), "not a folder");
        MainWindow &window = fixture.open();
        QVERIFY(!QDir(fixture.data_dir()).exists());
        QCOMPARE(window.log_text->toPlainText(), ">>> HATA: Veri klasörü oluşturulamadı: " +
                                                     QDir::toNativeSeparators(fixture.data_dir()) +
                                                     " (ayarlar ve okunan veriler kaydedilemez)");
    }
};

QTEST_MAIN(TestWindowRead)
#include "test_window_read.moc"
