// The real avrdude, found and run by our device code, against the emulated jtag2updi programmer.

#include "device/avrdude_dump_thread.h"
#include "device/hardware_manager.h"
#include "e2e_paths.h"
#include "support/console_capture.h"
#include "support/emulator_session.h"
#include "support/worker_recorder.h"

#include <QtTest>

using tavorin::AvrdudeDumpThread;
using tavorin::HardwareManager;
using tavorin::SettingsMap;
using tavorin::test::EmulatorSession;
using tavorin::test::WorkerRecorder;

namespace {

// Runs the installed avrdude through the same classes the program uses, with an emulator on a
// pseudo-terminal in place of the programmer. A test sets up an Installation, builds a
// HardwareManager from it, asks that for the dump command and gives the command to an
// AvrdudeDumpThread, whose signals a WorkerRecorder collects. The settings and the search path
// must be ready before the manager is built. The tests then judge the recorded lines, the one
// final event and the dump file.
const QString STOPPED = QStringLiteral("Kritik Hata: İşlem durduruldu");

// A file that cannot be opened gives an empty array, which the caller's size check then reports.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool has_line_containing(const QStringList &lines, const QString &fragment)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&fragment](const QString &line) { return line.contains(fragment); });
}

// Application folder, resource base and a search path of their own, all in one temporary
// folder; the search path is restored afterwards.
class Installation {
public:
    // PATH belongs to the whole process, so it is saved before a test changes it and put back even
    // when the test leaves early on a failed check.
    Installation() : saved_path_(qgetenv("PATH")) {}
    ~Installation() { qputenv("PATH", saved_path_); }
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    QString path(const QString &relative) const { return root_.filePath(relative); }

    // Starts as an empty object. Fill it before calling manager(), which passes it to the
    // constructor.
    SettingsMap config = SettingsMap::object();

    HardwareManager manager()
    {
        // Covers the construction alone; the capture ends when this function returns.
        tavorin::test::ConsoleCapture quiet;
        return HardwareManager(config, path("app"), path("res"));
    }

private:
    QTemporaryDir root_;
    QByteArray saved_path_;
};

// Runs one read as the window does and waits for its final signal.
void read_eeprom(const QStringList &command, const QString &output_file,
                 const std::function<void(const WorkerRecorder &)> &check)
{
    // The recorder is attached before start(), so that no signal of the worker is missed.
    AvrdudeDumpThread worker(command, output_file);
    WorkerRecorder recorder(worker);
    worker.start();
    // Keeps the event loop turning while it waits, for up to 30 seconds, so that signals queued
    // from the worker's thread can arrive.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.final_signal_count() > 0, 30000);
    QVERIFY(worker.wait(10000));
    // Signals posted just before the thread ended may still be queued; they are delivered here,
    // before the recorder is asked whether the run ended cleanly.
    QCoreApplication::processEvents();
    QVERIFY2(recorder.ended_cleanly(), qPrintable(recorder.lines().join('\n')));
    check(recorder);
}

// A refusal gives an empty list and a warning with the reason, so the test log shows why no
// command came.
QStringList dump_command(HardwareManager &manager, const QString &port, const QString &output)
{
    const auto [command, error] = manager.get_dump_command(port, output);
    if (!command) {
        qWarning("no dump command: %s", qPrintable(error.value_or(QString())));
        return {};
    }
    return *command;
}

} // namespace

class TestAvrdudeEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // When a check fails here, Qt Test skips the remaining tests, and the message tells what
        // to install.
        QVERIFY2(QFileInfo(tavorin::test::SYSTEM_AVRDUDE).isExecutable(),
                 "avrdude is missing: run scripts/install-deps.sh");
        QVERIFY2(QFileInfo::exists(tavorin::test::SYSTEM_AVRDUDE_CONF),
                 "avrdude.conf is missing: run scripts/install-deps.sh");
    }

    void reads_the_whole_eeprom_data()
    {
        QTest::addColumn<QString>("found_through");
        QTest::newRow("settings") << "settings";
        QTest::newRow("search path and the distribution's configuration") << "search path";
        QTest::newRow("tools folder") << "tools folder";
    }
    void reads_the_whole_eeprom()
    {
        QFETCH(QString, found_through);
        Installation installation;
        QString expected_program = tavorin::test::SYSTEM_AVRDUDE;
        QString expected_conf = tavorin::test::SYSTEM_AVRDUDE_CONF;
        if (found_through == "settings") {
            // The folder "empty" is never created, so the search path cannot lead to avrdude and
            // the settings must.
            qputenv("PATH", installation.path("empty").toLocal8Bit());
            installation.config["avrdude_path"] = expected_program.toStdString();
            installation.config["avrdude_conf"] = expected_conf.toStdString();
        } else if (found_through == "search path") {
            // Nothing is set in the settings in this row: the program has to come from this one
            // folder, and the configuration from the system's own place.
            qputenv("PATH", QFileInfo(expected_program).absolutePath().toLocal8Bit());
        } else {
            qputenv("PATH", installation.path("empty").toLocal8Bit());
            QVERIFY(QDir().mkpath(installation.path("res/tools")));
            expected_program = installation.path("res/tools/avrdude");
            expected_conf = installation.path("res/tools/avrdude.conf");
            // Links stand in for a bundled copy. The command is expected to name the links
            // themselves, not the files they point to.
            QVERIFY(QFile::link(tavorin::test::SYSTEM_AVRDUDE, expected_program));
            QVERIFY(QFile::link(tavorin::test::SYSTEM_AVRDUDE_CONF, expected_conf));
        }
        const QByteArray image = tavorin::test::patterned_eeprom_image(3);
        EmulatorSession emulator(tavorin::test::EMULATOR, "normal", image);
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        // Built after the branches above, because it takes the settings and finds PATH as they are
        // now.
        HardwareManager manager = installation.manager();

        // The emulator serves one run after another, as a programmer stays plugged in.
        for (const QString name : {"eeprom dump 1.bin", "eeprom dump 2.bin"}) {
            // The file name contains spaces, so the path must reach avrdude as a single argument.
            const QString output = installation.path(name);
            const QStringList command =
                dump_command(manager, emulator.pty_path() + " - jtag2updi emulator", output);
            // The 11 items are the program, then -C, -p, -c, -P and -U with a value each. Items 0,
            // 2 and 8 are therefore the program, the configuration and the port, and checking the
            // count first keeps these indexes in range.
            QCOMPARE(command.size(), 11);
            QCOMPARE(command[0], expected_program);
            QCOMPARE(command[2], expected_conf);
            QCOMPARE(command[8], emulator.pty_path());

            read_eeprom(command, output, [&](const WorkerRecorder &recorder) {
                const QStringList lines = recorder.lines();
                QVERIFY2(has_line_containing(lines, "device signature = 0x1e9421"),
                         qPrintable(lines.join('\n')));
                QVERIFY(has_line_containing(lines, "reading eeprom memory"));
                // Looks for the finished progress bar as one whole line, from "Reading |" through
                // "| 100%" to the seconds at its end.
                QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
                    return line.startsWith("Reading |") && line.endsWith("s") &&
                           line.contains("| 100%");
                }));
                QVERIFY(lines.contains("avrdude done.  Thank you."));
                QCOMPARE(recorder.final_event()->kind, WorkerRecorder::Kind::Success);
                QCOMPARE(recorder.final_event()->text, output);
            });
            // A failed check inside the lambda or read_eeprom leaves just that function, so the
            // failure has to be asked for here to keep the loop from going on.
            if (QTest::currentTestFailed())
                return;
            const QByteArray dump = read_file(output);
            QCOMPARE(dump.size(), 256);
            // Compared as spaced hex, so that a mismatch shows up as readable text.
            QCOMPARE(dump.toHex(' '), image.toHex(' '));
        }
    }

    void failing_reads_end_with_status_1_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("expected_fragments");
        // The emulator reports 0x1e9422 where the ATtiny1616 has 0x1e9421, and avrdude names both.
        QTest::newRow("wrong signature")
            << "wrong-signature"
            << QStringList{"device signature = 0x1e9422",
                           "expected signature for ATtiny1616 is 1E 94 21"};
        QTest::newRow("no target power")
            << "no-target-power"
            << QStringList{"RSP_NO_TARGET_POWER", "unable to read signature data"};
        QTest::newRow("read refused")
            << "read-refused"
            << QStringList{"device signature = 0x1e9421", "unable to read all of eeprom memory"};
        // An empty mode means that no emulator is started, and the port stays at a path that does
        // not exist.
        QTest::newRow("port does not exist")
            << "" << QStringList{"cannot open port /nonexistent/ttyEMU0"};
    }
    void failing_reads_end_with_status_1()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, expected_fragments);
        Installation installation;
        installation.config["avrdude_path"] = tavorin::test::SYSTEM_AVRDUDE.toStdString();
        installation.config["avrdude_conf"] = tavorin::test::SYSTEM_AVRDUDE_CONF.toStdString();
        // Optional, because the row without a port has no emulator; when there is one it must
        // outlive the read, so it is declared at this level.
        std::optional<EmulatorSession> emulator;
        QString port = QStringLiteral("/nonexistent/ttyEMU0");
        if (!mode.isEmpty()) {
            emulator.emplace(tavorin::test::EMULATOR, mode,
                             tavorin::test::patterned_eeprom_image(5));
            QVERIFY2(!emulator->pty_path().isEmpty(), qPrintable(emulator->error()));
            port = emulator->pty_path();
        }
        HardwareManager manager = installation.manager();
        const QString output = installation.path("eeprom_dump.bin");

        read_eeprom(dump_command(manager, port, output), output,
                    [&](const WorkerRecorder &recorder) {
                        const QStringList lines = recorder.lines();
                        for (const QString &fragment : expected_fragments)
                            QVERIFY2(has_line_containing(lines, fragment),
                                     qPrintable(fragment + " not in:\n" + lines.join('\n')));
                        QVERIFY(lines.contains("avrdude done.  Thank you."));
                        QCOMPARE(recorder.final_event()->kind, WorkerRecorder::Kind::Error);
                        // A failed run is reported by avrdude's exit status, 1 in each of these
                        // rows.
                        QCOMPARE(recorder.final_event()->text, QStringLiteral("Çıkış kodu: 1"));
                    });
        // A failed read must leave no dump behind, even when avrdude got as far as reading the
        // signature.
        QVERIFY(!QFileInfo::exists(output));
    }

    // Nobody answering keeps avrdude retrying for about 50 s; the window's stop ends it early.
    void stop_ends_a_read_that_gets_no_answer()
    {
        Installation installation;
        installation.config["avrdude_path"] = tavorin::test::SYSTEM_AVRDUDE.toStdString();
        installation.config["avrdude_conf"] = tavorin::test::SYSTEM_AVRDUDE_CONF.toStdString();
        EmulatorSession emulator(tavorin::test::EMULATOR, "silent",
                                 tavorin::test::patterned_eeprom_image(7));
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        HardwareManager manager = installation.manager();
        const QString output = installation.path("eeprom_dump.bin");

        AvrdudeDumpThread worker(dump_command(manager, emulator.pty_path(), output), output);
        WorkerRecorder recorder(worker);
        worker.start();
        // Waits until the first sign-on attempt has failed, so that the stop arrives while avrdude
        // is in the middle of its retries, with nine still to come.
        QTRY_VERIFY_WITH_TIMEOUT(
            has_line_containing(recorder.lines(), "attempt 1 of 10: sign-on command: status -1"),
            20000);
        worker.stop();
        // The 10 seconds are well below the time the remaining retries would take, so passing
        // shows that stop() ended the run.
        QVERIFY(worker.wait(10000));
        QCoreApplication::processEvents();
        QVERIFY(recorder.ended_cleanly());
        // The final event must carry the stop message, not an exit status as in the failing reads.
        QCOMPARE(recorder.final_event()->text, STOPPED);
        QVERIFY(!QFileInfo::exists(output));
    }
};

QTEST_GUILESS_MAIN(TestAvrdudeEndToEnd)
#include "test_avrdude_e2e.moc"
