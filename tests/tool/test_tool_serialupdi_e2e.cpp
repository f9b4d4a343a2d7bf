// `tavorin-flight-tool read` through a plain USB-serial adapter: the real avrdude's serialupdi
// programmer against the emulated UPDI target, the programmer chosen by the option or by
// config.json.
#include "support/emulator_session.h"
#include "support/system_avrdude.h"
#include "tool_process.h"

#include <QtTest>

using namespace tavorin::test;

namespace {

// As with the other emulator's path, the build must supply this as a string literal.
const QString UPDI_EMULATOR = QStringLiteral(TAVORIN_UPDI_EMULATOR);

// True when `part` occurs inside at least one line; an empty list gives false. Use it where
// avrdude puts further text around the part, and QStringList::contains where the whole line is
// known.
bool has_line_containing(const QStringList &lines, const QString &part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return line.contains(part); });
}

} // namespace

// The tests share one target that speaks UPDI, and vary how the programmer is chosen and how the
// target misbehaves. Each builds its own home and target, so no state passes between rows.
class TestToolSerialUpdiEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void reads_the_eeprom_byte_for_byte_data()
    {
        QTest::addColumn<QString>("config_extra");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("option") << QString() << QStringList{"--programmer", "serialupdi"};
        // The extra text starts with a comma because it continues a JSON object that already has a
        // member.
        QTest::newRow("setting") << R"(, "programmer": "serialupdi")" << QStringList{};
        QTest::newRow("setting with a baud")
            << R"(, "programmer": "serialupdi", "serialupdi_baud": 57600)" << QStringList{};
        // The setting names the programmer that fails on this target, as
        // jtag2updi_does_not_speak_to_the_target() shows, so a successful read proves that the
        // option won.
        QTest::newRow("option outranks the setting")
            << R"(, "programmer": "jtag2updi")" << QStringList{"--programmer", "serialupdi"};
    }
    void reads_the_eeprom_byte_for_byte()
    {
        QFETCH(QString, config_extra);
        QFETCH(QStringList, options);
        ToolHome home;
        home.environment.insert("PATH", home.path("empty"));
        QVERIFY(home.write_config(config_naming_system_avrdude(config_extra)));
        const QByteArray image = tavorin::test::patterned_eeprom_image(9);
        EmulatorSession target(UPDI_EMULATOR, "normal", image);
        QVERIFY2(!target.pty_path().isEmpty(), qPrintable(target.error()));

        const QString output = home.path("okunan.bin");
        // For the setting rows `options` is empty, so the command line carries no --programmer and
        // config.json decides.
        const ToolRun run =
            home.run(QStringList{"read", "--port", target.pty_path(), "-o", output} + options);
        QVERIFY2(run.exit_code == 0, run.err.constData());
        const QStringList lines = run.error_lines();
        QVERIFY(has_line_containing(lines, "device signature = 0x1e9421"));
        QVERIFY(lines.contains("avrdude done.  Thank you."));
        QCOMPARE(read_whole(output).toHex(' '), image.toHex(' '));
    }

    // The jtag2updi read of the same target fails: the choice really reaches avrdude.
    void jtag2updi_does_not_speak_to_the_target()
    {
        ToolHome home;
        home.environment.insert("PATH", home.path("empty"));
        // The setting names the programmer that would work, so the failure below can come about
        // just because the option overrides it.
        QVERIFY(home.write_config(config_naming_system_avrdude(R"(, "programmer": "serialupdi")")));
        EmulatorSession target(UPDI_EMULATOR, "normal", tavorin::test::patterned_eeprom_image(2));
        QVERIFY2(!target.pty_path().isEmpty(), qPrintable(target.error()));
        const QString output = home.path("okunan.bin");
        // The empty braces are the standard input. The wait is 120 s instead of the usual 30 s, to
        // leave avrdude time to give up by itself.
        const ToolRun run = home.run(
            {"read", "--port", target.pty_path(), "-o", output, "--programmer", "jtag2updi"}, {},
            120000);
        QCOMPARE(run.exit_code, 1);
        // The sign-on text shows that avrdude started and failed in talking to the target; the
        // exit code alone would also fit a missing program.
        QVERIFY2(has_line_containing(run.error_lines(), "sign-on command"), run.err.constData());
        // Nothing was at the output path beforehand, so here a failed read must not even create
        // the file.
        QVERIFY(!QFileInfo::exists(output));
    }

    void each_fault_gives_its_avrdude_line_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("avrdude_line");
        // A target that is absent and an adapter without echo end in the same avrdude line; the
        // two rows differ just in the emulator's mode.
        QTest::newRow("no target: the echo only")
            << "silent"
            << "avrdude error: UPDI link initialization failed";
        QTest::newRow("no echo") << "mute"
                                 << "avrdude error: UPDI link initialization failed";
        QTest::newRow("wrong chip")
            << "wrong-signature"
            << "avrdude error: expected signature for ATtiny1616 is 1E 94 21";
        // Here the expected line is about reading the memory, not about setting up the link, so
        // this row covers a failure late in the run.
        QTest::newRow("broken frame")
            << "broken-frame"
            << "avrdude error: unable to read all of eeprom memory, rc=-2";
    }
    void each_fault_gives_its_avrdude_line()
    {
        QFETCH(QString, mode);
        QFETCH(QString, avrdude_line);
        ToolHome home;
        home.environment.insert("PATH", home.path("empty"));
        QVERIFY(home.write_config(config_naming_system_avrdude(R"(, "programmer": "serialupdi")")));
        EmulatorSession target(UPDI_EMULATOR, mode, tavorin::test::patterned_eeprom_image(3));
        QVERIFY2(!target.pty_path().isEmpty(), qPrintable(target.error()));
        const QString output = home.path("okunan.bin");
        // The earlier dump must survive every fault, whether it strikes at the link, the signature
        // or the memory read.
        QFile earlier(output);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("önceki") > 0);
        earlier.close();

        const ToolRun run =
            home.run({"read", "--port", target.pty_path(), "-o", output}, {}, 120000);
        QCOMPARE(run.exit_code, 1);
        const QStringList lines = run.error_lines();
        // The avrdude line must match whole, so a changed wording or an added prefix fails the
        // row.
        QVERIFY2(lines.contains(avrdude_line), run.err.constData());
        // The tool's own message has to come after everything avrdude printed, and it is the same
        // for all four faults; the line checked above is what tells them apart.
        QCOMPARE(lines.value(lines.size() - 1),
                 QStringLiteral("HATA: EEPROM okunamadı: Çıkış kodu: 1"));
        QCOMPARE(read_whole(output), QByteArray("önceki"));
    }
};

// The tests start the tool as a process and need no window, so a core application is enough and no
// display is required.
QTEST_GUILESS_MAIN(TestToolSerialUpdiEndToEnd)
#include "test_tool_serialupdi_e2e.moc"
