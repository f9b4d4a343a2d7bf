// The window reading the emulated UPDI target through a plain USB-serial adapter: the real
// avrdude's serialupdi programmer, chosen in config.json.
#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>

#include "shell/main_window.h"
#include "support/dump_builder.h"
#include "support/emulator_session.h"
#include "support/window_read_steps.h"

using tavorin::MainWindow;
using tavorin::UserDialogs;
using namespace tavorin::test;

namespace {

// A good read and a table of faults, each run from the window's button to the end of avrdude. The
// emulator session must come first, since its pty path is the port to read, and the config is
// written before the fixture opens the window. Results are examined only once is_reading() turns
// false: the log, the dump file and the recorded dialogs. Parts of the log are matched by position
// from its end, so a line added after the outcome breaks these tests.
constexpr int READ_TIMEOUT_MS = 90000;
const QByteArray SERIALUPDI_CONFIG = R"({"programmer": "serialupdi"})";

} // namespace

class TestSerialUpdiReadWorkflow : public QObject {
    Q_OBJECT

private slots:
    void reads_the_altimeter_byte_for_byte()
    {
        const QByteArray eeprom = tavorin::test::realistic_flight_eeprom();
        EmulatorSession target(TAVORIN_UPDI_EMULATOR, QStringLiteral("normal"), eeprom);
        QVERIFY2(!target.pty_path().isEmpty(), qPrintable(target.error()));
        WindowFixture fixture;
        fixture.write_config(SERIALUPDI_CONFIG);
        MainWindow &window = fixture.open();
        read_through(fixture, target.pty_path());
        // The macro runs the event loop while it polls, so the window can go on handling events
        // during the read; a blocking wait would stall it.
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QString dump = only_dump_file(fixture);
        QVERIFY2(!dump.isEmpty(), qPrintable(window.log_text->toPlainText()));
        QFile file(dump);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared as spaced hex so that a mismatch prints readable bytes.
        QCOMPARE(file.readAll().toHex(' '), eeprom.toHex(' '));
        const QStringList lines = log_lines(window);
        QVERIFY(lines.contains(QStringLiteral("avrdude: device signature = 0x1e9421 (probably "
                                              "t1616)")));
        // Here the outcome is the last line but one; after a fault the last line carries it.
        QCOMPARE(lines.at(lines.size() - 2),
                 ">>> İŞLEM BAŞARILI: " + QDir::toNativeSeparators(dump));
        QVERIFY(fixture.dialogs.messages.isEmpty());
        // The window's own save keeps the choice.
        QVERIFY(fixture.read_config().contains("\"programmer\": \"serialupdi\""));
    }

    void a_fault_shows_avrdude_and_the_error_box_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("avrdude_line");
        // Matched with startsWith, so the advice after the colon may change freely.
        QTest::addColumn<QString>("cause_start");
        QTest::newRow("no target: the echo only")
            << "silent"
            << "avrdude error: UPDI link initialization failed"
            << ">>> Olası neden: UPDI bağlantısı kurulamadı: ";
        // Expects the same two texts as the row above: the log does not tell a missing echo from a
        // missing target.
        QTest::newRow("no echo") << "mute"
                                 << "avrdude error: UPDI link initialization failed"
                                 << ">>> Olası neden: UPDI bağlantısı kurulamadı: ";
        QTest::newRow("wrong chip")
            << "wrong-signature"
            << "avrdude error: expected signature for ATtiny1616 is 1E 94 21"
            << ">>> Olası neden: Yanlış yonga ya da imza: ";
        QTest::newRow("broken frame") << "broken-frame"
                                      << "avrdude error: unable to read all of eeprom memory, rc=-2"
                                      << ">>> Olası neden: Okuma yarıda kesildi: ";
    }
    void a_fault_shows_avrdude_and_the_error_box()
    {
        QFETCH(QString, mode);
        QFETCH(QString, avrdude_line);
        QFETCH(QString, cause_start);
        EmulatorSession target(TAVORIN_UPDI_EMULATOR, mode,
                               tavorin::test::realistic_flight_eeprom());
        QVERIFY2(!target.pty_path().isEmpty(), qPrintable(target.error()));
        WindowFixture fixture;
        fixture.write_config(SERIALUPDI_CONFIG);
        MainWindow &window = fixture.open();
        read_through(fixture, target.pty_path());
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QStringList lines = log_lines(window);
        QVERIFY2(lines.contains(avrdude_line), qPrintable(lines.join('\n')));
        // A failed read ends in three fixed lines: with ten lines, index 7 is blank, 8 the cause
        // and 9 the exit code.
        QCOMPARE(lines.last(), QStringLiteral(">>> HATA: Çıkış kodu: 1"));
        QVERIFY2(lines.at(lines.size() - 2).startsWith(cause_start),
                 qPrintable(lines.at(lines.size() - 2)));
        QCOMPARE(lines.at(lines.size() - 3), QString());
        // A mismatch leaves the test here, so first() below never meets an empty list.
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        const auto &box = fixture.dialogs.messages.first();
        QCOMPARE(box.kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(box.title, QStringLiteral("EEPROM Okuma Hatası"));
        QVERIFY(box.text.contains(QStringLiteral("Detay: Çıkış kodu: 1")));
        // No dump may remain, even for the broken frame, where the read had already begun.
        QVERIFY(only_dump_file(fixture).isEmpty());
        QVERIFY(window.btn_read->isEnabled());
    }
};

QTEST_MAIN(TestSerialUpdiReadWorkflow)
#include "test_serialupdi_read_workflow.moc"
