// The real avrdude against a programmer that never answers: ten sign-on attempts of about 5 s,
// then status 1. Slow, so it runs only when TAVORIN_SLOW_TESTS is on.

#include "device/avrdude_dump_thread.h"
#include "device/hardware_manager.h"
#include "e2e_paths.h"
#include "support/console_capture.h"
#include "support/emulator_session.h"
#include "support/worker_recorder.h"

#include <QtTest>

using tavorin::test::WorkerRecorder;

// Runs one dump worker against an emulator in its silent mode and checks the log text, exit
// message and missing output file. HardwareManager turns the configured paths, the pty and the
// output name into a command, AvrdudeDumpThread runs it, and WorkerRecorder collects its lines and
// final signal. The recorder is attached before start(), so that early output is not missed.
class TestAvrdudeSilentProgrammer : public QObject {
    Q_OBJECT

private slots:
    void gives_up_after_ten_attempts()
    {
        QTemporaryDir folder;
        tavorin::SettingsMap config = tavorin::SettingsMap::object();
        config["avrdude_path"] = tavorin::test::SYSTEM_AVRDUDE.toStdString();
        config["avrdude_conf"] = tavorin::test::SYSTEM_AVRDUDE_CONF.toStdString();
        tavorin::test::ConsoleCapture quiet;
        const tavorin::HardwareManager manager(config, folder.filePath("app"),
                                               folder.filePath("res"));
        tavorin::test::EmulatorSession emulator(tavorin::test::EMULATOR, "silent",
                                                tavorin::test::patterned_eeprom_image(1));
        QVERIFY2(!emulator.pty_path().isEmpty(), qPrintable(emulator.error()));
        const QString output = folder.filePath("eeprom_dump.bin");
        const auto [command, error] = manager.get_dump_command(emulator.pty_path(), output);
        // An empty command ends the test here, before it is dereferenced for the worker.
        QVERIFY(command);

        tavorin::AvrdudeDumpThread worker(*command, output);
        WorkerRecorder recorder(worker);
        worker.start();
        // Ten attempts of about 5 s take some 50 s, so 120 s leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.final_signal_count() > 0, 120000);
        QVERIFY(worker.wait(10000));
        // Signals from the worker may still be queued for this thread; delivering them now
        // completes the recorder before it is read.
        QCoreApplication::processEvents();
        QVERIFY(recorder.ended_cleanly());

        const QStringList lines = recorder.lines();
        for (int attempt = 1; attempt <= 10; ++attempt) {
            const QString expected =
                QStringLiteral("attempt %1 of 10: sign-on command: status -1").arg(attempt);
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString &line) { return line.contains(expected); }),
                     qPrintable(lines.join('\n')));
        }
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.contains("unable to open programmer jtag2updi on port");
        }));
        QCOMPARE(recorder.final_event()->text, QStringLiteral("Çıkış kodu: 1"));
        QVERIFY(!QFileInfo::exists(output));
    }
};

// No widgets are used, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestAvrdudeSilentProgrammer)
#include "test_avrdude_silent_e2e.moc"
