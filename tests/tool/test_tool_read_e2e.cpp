// `tavorin-flight-tool read` end to end: the real avrdude against the emulated jtag2updi
// programmer, found as the window finds it.
#include "support/emulator_session.h"
#include "support/system_avrdude.h"
#include "tool_process.h"

#include <QFileInfo>
#include <QtTest>

using namespace tavorin::test;

namespace {

// TAVORIN_EMULATOR has to be a string literal supplied by the build, because QStringLiteral
// accepts nothing else.
const QString EMULATOR = QStringLiteral(TAVORIN_EMULATOR);

} // namespace

// Each row starts from a fresh ToolHome whose PATH leads to an empty place, so avrdude can be
// reached just through what the row itself sets up. The emulator stands at the far end of a
// pseudo-terminal, and its path is given to the tool as the port.
class TestToolReadEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void reads_the_eeprom_into_the_dump_data()
    {
        QTest::addColumn<QString>("found_through");
        QTest::newRow("config.json") << "config";
        QTest::newRow("tools folder in the user's data folder") << "user tools";
    }
    void reads_the_eeprom_into_the_dump()
    {
        QFETCH(QString, found_through);
        ToolHome home;
        // Without this the tool could pick up the machine's own avrdude from PATH, and the row
        // would pass without using its config or tools folder.
        home.environment.insert("PATH", home.path("empty"));
        // This is the prefix the config.json row expects; the other row replaces it below and also
        // pins the folder that follows.
        QString tools_line = QStringLiteral("DEBUG: Gömülü tools klasörü kullanılıyor: ");
        if (found_through == "config") {
            QVERIFY(home.write_config(config_naming_system_avrdude()));
        } else {
            // No config.json is written on this branch, so the linked program and its avrdude.conf
            // in the tools folder are what the tool has to find.
            const QString tools = QDir(home.data_dir()).filePath("tools");
            QVERIFY(QDir().mkpath(tools));
            QVERIFY(QFile::link(SYSTEM_AVRDUDE, tools + "/avrdude"));
            QVERIFY(QFile::link(SYSTEM_AVRDUDE_CONF, tools + "/avrdude.conf"));
            tools_line = "DEBUG: Kullanıcı tools klasörü kullanılıyor: " + tools;
        }
        const QByteArray image = tavorin::test::patterned_eeprom_image(4);
        // The session must outlive both runs below, since they read through the same port.
        EmulatorSession emulator(EMULATOR, "normal", image);
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));

        const QString output = home.path("okunan.bin");
        const ToolRun run =
            home.run({"read", "--port", emulator.pty_path(), "-o", output, "--verbose"});
        QVERIFY2(run.exit_code == 0, run.err.constData());
        QVERIFY(run.out.isEmpty());
        const QStringList lines = run.error_lines();
        // value(0) gives an empty string when there are no lines, so silence fails the check
        // instead of reading past the list.
        QVERIFY2(lines.value(0).startsWith(tools_line), qPrintable(lines.value(0)));
        QVERIFY(lines.contains("avrdude done.  Thank you."));
        // contains() on the list matches whole lines, so the signature, which is just part of its
        // line, needs a search inside each one.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.contains("device signature = 0x1e9421");
        }));
        // Comparing as spaced hex makes a mismatch readable in the test's output.
        QCOMPARE(read_whole(output).toHex(' '), image.toHex(' '));

        // The emulator serves a second read; "-" puts the dump on standard output.
        // Without --verbose the locator's line stays out of standard error.
        const ToolRun to_stdout = home.run({"read", "--port", emulator.pty_path(), "-o", "-"});
        QCOMPARE(to_stdout.exit_code, 0);
        QCOMPARE(to_stdout.out.toHex(' '), image.toHex(' '));
        QVERIFY2(!to_stdout.err.contains("DEBUG: "), to_stdout.err.constData());
        QVERIFY(to_stdout.error_lines().contains("avrdude done.  Thank you."));
    }

    void a_failed_read_writes_nothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("last_line");
        QTest::newRow("wrong signature") << "wrong-signature"
                                         << "HATA: EEPROM okunamadı: Çıkış kodu: 1";
        QTest::newRow("read refused") << "read-refused"
                                      << "HATA: EEPROM okunamadı: Çıkış kodu: 1";
        // The empty mode stands for a run with neither config.json nor emulator, so the lookup of
        // avrdude is what fails.
        QTest::newRow("no avrdude anywhere")
            << ""
            << "HATA: avrdude bulunamadı! 'tools' klasörünü kontrol edin.";
    }
    void a_failed_read_writes_nothing()
    {
        QFETCH(QString, mode);
        QFETCH(QString, last_line);
        ToolHome home;
        home.environment.insert("PATH", home.path("empty"));
        // The optional lets a row go without an emulator while one that is started still lives
        // until the end of the test, past the if block.
        std::optional<EmulatorSession> emulator;
        // This port stays in use for the row without avrdude; its expected message is about the
        // missing program, not about the port.
        QString port = QStringLiteral("/nonexistent/ttyEMU0");
        if (!mode.isEmpty()) {
            QVERIFY(home.write_config(config_naming_system_avrdude()));
            emulator.emplace(EMULATOR, mode, tavorin::test::patterned_eeprom_image(6));
            QVERIFY2(!emulator->pty_path().isEmpty(), qPrintable(emulator->error()));
            port = emulator->pty_path();
        }
        const QString output = home.path("okunan.bin");
        QFile earlier(output);
        // An earlier dump lies at the output path, so a tool that truncated or removed it before
        // the read succeeded would be caught. It is closed before the run so that its bytes are on
        // disk.
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("önceki") > 0);
        earlier.close();

        const ToolRun run = home.run({"read", "--port", port, "-o", output});
        QCOMPARE(run.exit_code, 1);
        QVERIFY(run.out.isEmpty());
        // With no lines the index is -1, for which value() returns an empty string, and the
        // comparison fails cleanly.
        QCOMPARE(run.error_lines().value(run.error_lines().size() - 1), last_line);
        QCOMPARE(read_whole(output), QByteArray("önceki"));
    }
};

QTEST_GUILESS_MAIN(TestToolReadEndToEnd)
#include "test_tool_read_e2e.moc"
