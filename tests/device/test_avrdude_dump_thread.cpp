/*
 * Runs the dump worker against a small stand-alone tool whose arguments script its output, pauses
 * and way of ending. The worker reads the tool on its own thread and emits lines, batches of lines
 * and one final signal; a WorkerRecorder collects them on the test's thread. That delivery is
 * queued, so a test has to let the event loop run before it looks at the recorder. A run ends
 * either in success, with the dump path as its text, or in an error message.
 */
#include "device/avrdude_dump_thread.h"
#include "device/read_timeout.h"
#include "support/worker_recorder.h"

#include <QtTest>
#include <atomic>
#include <csignal>
#include <sys/stat.h>

using tavorin::AvrdudeDumpThread;
using tavorin::test::WorkerRecorder;

namespace {

// The macro has to expand to a string literal, because QStringLiteral accepts nothing else.
const QString FAKE_TOOL = QStringLiteral(TAVORIN_FAKE_TOOL);
// No test opens this path; the worker only has to hand it back unchanged on success. The space and
// the Turkish letters would show any change on the way.
const QString DUMP_PATH = QStringLiteral("/nowhere/Uçuş verileri/eeprom_dump_1.bin");
// Shares its "Kritik Hata: " prefix with other failures, so a prefix check alone cannot tell a
// stopped run from a crashed one.
const QString STOPPED = QStringLiteral("Kritik Hata: İşlem durduruldu");

// The first element is the program to run and the rest are its arguments, the layout the worker
// expects of a command.
QStringList fake_tool(const QStringList &actions)
{
    return QStringList{FAKE_TOOL} + actions;
}

// Starts the worker and takes its signals as the window would, queued on this thread, until
// the final one; afterwards nothing more may arrive.
void run_to_end(AvrdudeDumpThread &worker, const WorkerRecorder &recorder)
{
    worker.start();
    // Spins the event loop while it waits, which is what delivers the queued signals; a plain
    // wait() here would leave the recorder empty.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.final_signal_count() > 0, 60000);
    // The final signal can arrive before the thread has quite ended, so the thread is joined too.
    // Only then does the next processEvents() bring in whatever is still queued, and a stray
    // second outcome or late line becomes visible.
    QVERIFY(worker.wait(10000));
    QCoreApplication::processEvents();
    QVERIFY(recorder.ended_cleanly());
}

// Gives an empty text if no final signal has arrived, so a missing outcome does not pass for a
// success, whose text is DUMP_PATH.
QString final_text(const WorkerRecorder &recorder)
{
    const auto *event = recorder.final_event();
    return event ? event->text : QString();
}

// False means either success or no outcome yet, so ask only after the end of the run has been
// established.
bool final_is_error(const WorkerRecorder &recorder)
{
    const auto *event = recorder.final_event();
    return event && event->kind == WorkerRecorder::Kind::Error;
}

// Signal 0 delivers nothing and only asks whether the process exists. A child that has died but
// has not been waited for still exists, so a false result also shows that the worker has reaped
// its tool.
bool process_alive(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

// Recorders are made after the worker and before start(), so no signal of the run is missed.
class TestAvrdudeDumpThread : public QObject {
    Q_OBJECT

private slots:
    // The doubled backslashes reach the tool as a backslash and a letter, and the tool turns them
    // into control bytes. CR, LF and CR LF each end one line, so "50%\r100%\n" gives two lines.
    void delivers_lines_then_outcome_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("expected_lines");
        QTest::addColumn<QString>("expected_error"); // empty: finished_success expected

        QTest::newRow("crlf lines with an empty one")
            << QStringList{"out:abc\\r\\n\\r\\ndef\\r\\n"} << QStringList{"abc", "", "def"} << "";
        QTest::newRow("cr progress, then lf")
            << QStringList{"out:50%\\r100%\\n"} << QStringList{"50%", "100%"} << "";
        // The pause puts CR and LF into separate reads. The worker has to remember that the last
        // byte was a CR, or the late LF would add an empty line between abc and def.
        QTest::newRow("cr and lf in separate writes")
            << QStringList{"out:abc\\r", "sleep:50", "out:\\ndef\\n"} << QStringList{"abc", "def"}
            << "";
        // Text left over without a line end is delivered when the tool finishes.
        QTest::newRow("last line without end")
            << QStringList{"out:first\\nlast"} << QStringList{"first", "last"} << "";
        QTest::newRow("leading blanks and trailing tab")
            << QStringList{"out:   padded line\\t\\n"} << QStringList{"padded line"} << "";
        // Lines are trimmed at both ends, but one that becomes empty is still delivered, so the
        // count of lines stays true to the output.
        QTest::newRow("white space only line")
            << QStringList{"out:a\\n \\t \\nb\\n"} << QStringList{"a", "", "b"} << "";
        QTest::newRow("invalid utf-8") << QStringList{"out:bad \\xff byte\\n"}
                                       << QStringList{QStringLiteral("bad \uFFFD byte")} << "";
        // Ç is the byte pair c3 87, and the pause falls between the two. Decoding each read on its
        // own would give replacement characters, so an unfinished sequence has to be held back
        // until the next read.
        QTest::newRow("utf-8 split across writes")
            << QStringList{"out:\\xc3", "sleep:30", "out:\\x87\\xc4\\xb1k\\xc4\\xb1\\xc5\\x9f\\n"}
            << QStringList{QStringLiteral("Çıkış")} << "";
        // Order between the two outputs can only be kept if both go into a single stream; two
        // separate pipes would lose it.
        QTest::newRow("standard error merged in order")
            << QStringList{"out:one\\n", "err:two\\n", "out:three\\n", "err:four"}
            << QStringList{"one", "two", "three", "four"} << "";
        QTest::newRow("no output") << QStringList{} << QStringList{} << "";
        // Any lines written before a non-zero exit are still delivered; the status then appears in
        // the error text.
        QTest::newRow("exit status 3")
            << QStringList{"out:x\\n", "exit:3"} << QStringList{"x"} << "Çıkış kodu: 3";
        QTest::newRow("exit status 1 after an unterminated line")
            << QStringList{"err:avrdude error: gone", "exit:1"}
            << QStringList{"avrdude error: gone"} << "Çıkış kodu: 1";
        QTest::newRow("exit status 255")
            << QStringList{"exit:255"} << QStringList{} << "Çıkış kodu: 255";
    }
    void delivers_lines_then_outcome()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expected_lines);
        QFETCH(QString, expected_error);
        AvrdudeDumpThread worker(fake_tool(actions), DUMP_PATH);
        WorkerRecorder recorder(worker);
        run_to_end(worker, recorder);
        // A failed check inside run_to_end() returns only from that helper, so the test has to
        // stop itself before it judges an unfinished run.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(recorder.lines(), expected_lines);
        // The batches carry the same lines in the same order, before the outcome.
        QCOMPARE(recorder.batched_lines(), expected_lines);
        QVERIFY(recorder.outcome_after_every_batch());
        QCOMPARE(final_is_error(recorder), !expected_error.isEmpty());
        QCOMPARE(final_text(recorder), expected_error.isEmpty() ? DUMP_PATH : expected_error);
    }

    // Three ways to have nothing to run: a path that does not exist, a folder, which exists but
    // cannot be executed, and a command without even a program name.
    void tool_that_cannot_start_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("program does not exist") << QStringList{"/nonexistent/avrdude", "-C", "x"};
        QTest::newRow("program is a folder") << QStringList{"/tmp"};
        QTest::newRow("empty command") << QStringList{};
    }
    void tool_that_cannot_start()
    {
        QFETCH(QStringList, command);
        AvrdudeDumpThread worker(command, DUMP_PATH);
        WorkerRecorder recorder(worker);
        run_to_end(worker, recorder);
        if (QTest::currentTestFailed())
            return;

        // The error is the single event: a tool that never started must not produce lines.
        QCOMPARE(recorder.events().size(), 1);
        QVERIFY(final_is_error(recorder));
        QVERIFY2(final_text(recorder).startsWith("Kritik Hata: "),
                 qPrintable(final_text(recorder)));
        // Some reason must follow the prefix; its wording is left open.
        QVERIFY(final_text(recorder).size() > QStringLiteral("Kritik Hata: ").size());
    }

    // Death by a signal has no exit status to report, so it is a critical error and not a "Çıkış
    // kodu" text. It must also differ from STOPPED, since stop() was not called.
    void tool_killed_by_a_signal_is_a_critical_error()
    {
        AvrdudeDumpThread worker(fake_tool({"out:before\\n", "crash"}), DUMP_PATH);
        WorkerRecorder recorder(worker);
        run_to_end(worker, recorder);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(recorder.lines(), QStringList{"before"});
        QVERIFY(final_is_error(recorder));
        QVERIFY(final_text(recorder).startsWith("Kritik Hata: "));
        QVERIFY(final_text(recorder) != STOPPED);
    }

    // The closing "end" has no line end, so 100,001 lines are expected and the last one shows that
    // the remainder is flushed even after heavy output.
    void hundred_thousand_lines_all_in_order()
    {
        constexpr int LINE_COUNT = 100000;
        AvrdudeDumpThread worker(fake_tool({"lines:" + QString::number(LINE_COUNT), "out:end"}),
                                 DUMP_PATH);
        WorkerRecorder recorder(worker);
        run_to_end(worker, recorder);
        if (QTest::currentTestFailed())
            return;

        const QStringList lines = recorder.lines();
        QCOMPARE(lines.size(), LINE_COUNT + 1);
        for (int i = 0; i < LINE_COUNT; ++i) {
            // Compares by hand so that the message is built only for a line that differs, and
            // names its position.
            if (lines[i] != QStringLiteral("line %1").arg(i))
                QFAIL(qPrintable(QStringLiteral("line %1 arrived as '%2'").arg(i).arg(lines[i])));
        }
        QCOMPARE(lines.last(), QStringLiteral("end"));
        QCOMPARE(final_text(recorder), DUMP_PATH);
        QCOMPARE(recorder.batched_lines(), lines);
        QVERIFY(recorder.outcome_after_every_batch());
        // Fewer than 10,000 batches for 100,001 lines means more than ten lines per batch on
        // average; sending one batch per line would fail here.
        QVERIFY2(recorder.batch_count() < LINE_COUNT / 10,
                 qPrintable(QString::number(recorder.batch_count()) + " batches"));
    }

    // Lines reach the receiver while the tool still runs, from a thread other than the
    // receiver's.
    void lines_arrive_while_the_tool_runs()
    {
        QTemporaryDir folder;
        // The file is a gate: the tool waits for it before its second line, so the first line has
        // to arrive during the run, without depending on timing.
        const QString release = folder.filePath("release");
        AvrdudeDumpThread worker(
            fake_tool({"out:Reading | 50%\\r", "wait-file:" + release, "out:Reading | 100%\\n"}),
            DUMP_PATH);
        WorkerRecorder recorder(worker);
        // Written on the emitting thread and read on the test's thread, hence atomic.
        std::atomic<QThread *> emitting_thread{nullptr};
        // A direct connection runs the lambda on the thread that emits. A queued one would run it
        // on the receiver's thread and hide the very thing being checked.
        QObject::connect(
            &worker, &AvrdudeDumpThread::progress_update, &worker,
            [&emitting_thread](const QString &) { emitting_thread = QThread::currentThread(); },
            Qt::DirectConnection);

        worker.start();
        // The line ends in a bare CR and nothing follows while the gate is shut, so the worker has
        // to deliver it at once instead of waiting to see whether an LF comes next.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.lines(), QStringList{"Reading | 50%"}, 10000);
        QVERIFY(worker.isRunning());
        QCOMPARE(recorder.final_signal_count(), 0);
        QVERIFY(emitting_thread.load() != nullptr);
        QVERIFY(emitting_thread.load() != QThread::currentThread());

        QFile release_file(release);
        // Opening for writing creates the empty file, and that alone releases the tool.
        QVERIFY(release_file.open(QIODevice::WriteOnly));
        release_file.close();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.final_signal_count() > 0, 10000);
        QVERIFY(worker.wait(10000));
        QCOMPARE(recorder.lines(), (QStringList{"Reading | 50%", "Reading | 100%"}));
        QVERIFY(recorder.ended_cleanly());
        QCOMPARE(final_text(recorder), DUMP_PATH);
    }

    // Device and inode numbers identify what descriptor 0 refers to. The tool has to report the
    // same pair as the test process, which fails if the worker gives it a pipe of its own; with
    // descriptor 0 closed, "stdin none" is expected.
    void standard_input_is_left_to_the_tool()
    {
        struct stat own {};
        const QString expected =
            fstat(0, &own) != 0 ? QStringLiteral("stdin none")
                                : QStringLiteral("stdin %1:%2").arg(own.st_dev).arg(own.st_ino);
        AvrdudeDumpThread worker(fake_tool({"stdin-id"}), DUMP_PATH);
        WorkerRecorder recorder(worker);
        run_to_end(worker, recorder);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(recorder.lines(), QStringList{expected});
    }

    void stop_kills_a_running_tool()
    {
        AvrdudeDumpThread worker(fake_tool({"pid", "sleep:60000", "out:never\\n"}), DUMP_PATH);
        WorkerRecorder recorder(worker);
        worker.start();
        // The line with the process id doubles as the sign that the tool is up, so stop() below
        // meets a running process and not one still starting.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.lines().size(), 1, 10000);
        const QString pid_line = recorder.lines().first();
        QVERIFY(pid_line.startsWith("pid "));
        const qint64 pid = pid_line.mid(4).toLongLong();
        QVERIFY(process_alive(pid));

        worker.stop();
        // The tool would sleep for 60 s, so joining within 10 s is possible only if it was killed.
        // The final signal is still queued at this point and needs the processEvents() that
        // follows.
        QVERIFY(worker.wait(10000));
        QCoreApplication::processEvents();
        QVERIFY(!process_alive(pid));
        QCOMPARE(recorder.lines(), QStringList{pid_line});
        QVERIFY(recorder.ended_cleanly());
        QVERIFY(final_is_error(recorder));
        QCOMPARE(final_text(recorder), STOPPED);
    }

    // A stop requested early has to be remembered: start() must not clear it. The single event is
    // the STOPPED error, so the tool never got to write its line.
    void stop_before_start_runs_nothing()
    {
        AvrdudeDumpThread worker(fake_tool({"out:started\\n"}), DUMP_PATH);
        WorkerRecorder recorder(worker);
        worker.stop();
        run_to_end(worker, recorder);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(recorder.events().size(), 1);
        QCOMPARE(final_text(recorder), STOPPED);
    }

    void stop_after_the_tool_ended_keeps_its_outcome()
    {
        AvrdudeDumpThread worker(fake_tool({"out:done\\n", "exit:2"}), DUMP_PATH);
        WorkerRecorder recorder(worker);
        run_to_end(worker, recorder);
        worker.stop();
        QCoreApplication::processEvents();
        // Two events are the line "done" and the exit status error. A late stop() must neither add
        // a second outcome nor replace the first.
        QCOMPARE(recorder.events().size(), 2);
        QCOMPARE(final_text(recorder), QStringLiteral("Çıkış kodu: 2"));
    }

    // A programmer unplugged mid-read leaves avrdude retrying without a word: after the set
    // time without a new line the tool is killed and the run ends with its own error.
    void silence_limit_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("limit_s");
        QTest::addColumn<QStringList>("expected_lines");
        QTest::addColumn<QString>("expected_error"); // empty: finished_success expected

        const QString silent = QStringLiteral("Kritik Hata: Cihaz 1 sn yanıt vermedi");
        QTest::newRow("silent from the start")
            << QStringList{"sleep:60000", "out:never\\n"} << 1 << QStringList{} << silent;
        // Silence is also counted after a line has arrived, not just at the start. The CR makes
        // the 10% line complete, so it is delivered before the limit strikes.
        QTest::newRow("silent after a line")
            << QStringList{"out:Reading | 10%\\r", "sleep:60000", "out:never\\n"} << 1
            << QStringList{"Reading | 10%"} << silent;
        QTest::newRow("the number is the limit")
            << QStringList{"sleep:60000"} << 2 << QStringList{}
            << QStringLiteral("Kritik Hata: Cihaz 2 sn yanıt vermedi");
        // 3 s in all, never 2 s without a line.
        QTest::newRow("lines keep the read going")
            << QStringList{"out:a\\n",  "sleep:600", "out:b\\n",  "sleep:600", "out:c\\n",
                           "sleep:600", "out:d\\n",  "sleep:600", "out:e\\n",  "sleep:600"}
            << 2 << QStringList{"a", "b", "c", "d", "e"} << "";
        // A limit of 0 switches the check off: 1.5 s of silence, longer than the shortest limit
        // used above, still ends in success.
        QTest::newRow("no limit by default")
            << QStringList{"sleep:1500", "out:done\\n"} << 0 << QStringList{"done"} << "";
    }
    void silence_limit()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, limit_s);
        QFETCH(QStringList, expected_lines);
        QFETCH(QString, expected_error);
        AvrdudeDumpThread worker(fake_tool(actions), DUMP_PATH);
        worker.set_silence_limit_s(limit_s);
        WorkerRecorder recorder(worker);
        QElapsedTimer clock;
        clock.start();
        run_to_end(worker, recorder);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(recorder.lines(), expected_lines);
        QCOMPARE(final_is_error(recorder), !expected_error.isEmpty());
        QCOMPARE(final_text(recorder), expected_error.isEmpty() ? DUMP_PATH : expected_error);
        // The silent rows sleep for 60 s, so ending in under 30 s proves that the tool was killed
        // and not waited for, with ample room for a slow machine.
        if (!expected_error.isEmpty())
            QVERIFY2(clock.elapsed() < 30000, "the silent tool was not stopped in time");
    }

    // Numbers are rounded, 2.6 to 3, and accepted up to 86400 inclusive. Values outside the range
    // are not clamped: 86401 gives 30, just like 0, a negative number, a text, null or an absent
    // key.
    void read_timeout_setting_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("expected_s");
        QTest::newRow("absent") << QByteArray("{}") << 30;
        QTest::newRow("set") << QByteArray(R"({"read_timeout_s": 5})") << 5;
        QTest::newRow("fraction rounds") << QByteArray(R"({"read_timeout_s": 2.6})") << 3;
        QTest::newRow("a day at most") << QByteArray(R"({"read_timeout_s": 86400})") << 86400;
        QTest::newRow("zero") << QByteArray(R"({"read_timeout_s": 0})") << 30;
        QTest::newRow("negative") << QByteArray(R"({"read_timeout_s": -4})") << 30;
        QTest::newRow("beyond a day") << QByteArray(R"({"read_timeout_s": 86401})") << 30;
        QTest::newRow("text") << QByteArray(R"({"read_timeout_s": "10"})") << 30;
        QTest::newRow("null") << QByteArray(R"({"read_timeout_s": null})") << 30;
    }
    void read_timeout_setting()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, expected_s);
        const auto settings = tavorin::SettingsMap::parse(config.toStdString());
        QCOMPARE(tavorin::read_timeout_s(settings), expected_s);
    }

    // Tearing down a running worker stops its tool instead of waiting for it (or aborting).
    void destroying_a_running_worker_stops_it()
    {
        // Held by pointer so that the worker can be destroyed in mid-run while the recorder lives
        // on to receive its last signals.
        auto worker = std::make_unique<AvrdudeDumpThread>(
            fake_tool({"pid", "sleep:60000", "out:never\\n"}), DUMP_PATH);
        WorkerRecorder recorder(*worker);
        worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.lines().size(), 1, 10000);
        const qint64 pid = recorder.lines().first().mid(4).toLongLong();

        // The destructor has to stop the tool and join the thread before it returns, because the
        // process is checked straight afterwards without any waiting.
        worker.reset();
        QVERIFY(!process_alive(pid));
        // The final signal was queued during the destruction and is delivered here, although its
        // sender is gone.
        QCoreApplication::processEvents();
        QVERIFY(recorder.ended_cleanly());
        QCOMPARE(final_text(recorder), STOPPED);
    }
};

// Creates a QCoreApplication without a GUI; queued signals are delivered through its event loop.
QTEST_GUILESS_MAIN(TestAvrdudeDumpThread)
#include "test_avrdude_dump_thread.moc"
