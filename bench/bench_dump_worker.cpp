// What the dump worker adds on top of the tool's own run time, from start to the final signal
// reaching the receiving thread. Compare each "worker" figure with its "direct" twin.

#include "device/avrdude_dump_thread.h"
#include "support/emulator_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both are full paths, so PATH plays no part; the two avrdude benchmarks need the program and its
// configuration at these places.
const QString AVRDUDE = QStringLiteral("/usr/bin/avrdude");
const QString AVRDUDE_CONF = QStringLiteral("/etc/avrdude.conf");

// The tool alone: started, its merged output read, until it has exited.
void run_directly(benchmark::State &state, const QStringList &command)
{
    // Setting up and tearing down the QProcess is timed too, as the worker twins time their thread
    // and event loop.
    for (auto _ : state) {
        QProcess process;
        // Merging stderr into stdout lets the one readAll below collect both streams.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The list holds the program first and its arguments after it; no shell comes between, so
        // nothing needs quoting.
        process.start(command.first(), command.mid(1));
        // -1 lifts the default limit of 30 seconds. While waiting, QProcess keeps emptying the
        // pipe into its buffer, so a tool with much output does not block on a full pipe.
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAll());
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            state.SkipWithError("the tool failed");
    }
}

// The same tool through the worker, with every line delivered queued to this thread.
void run_through_worker(benchmark::State &state, const QStringList &command)
{
    for (auto _ : state) {
        tavorin::AvrdudeDumpThread worker(command, QStringLiteral("dump.bin"));
        QEventLoop loop;
        qint64 lines = 0;
        bool succeeded = false;
        // With the loop as context object the lambdas run in this thread, so the plain locals they
        // change need no lock.
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::progress_update, &loop,
                         [&lines](const QString &) { ++lines; });
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::finished_success, &loop,
                         [&](const QString &) {
                             succeeded = true;
                             loop.quit();
                         });
        // Either final signal has to quit the loop, or exec below would not return after a failed
        // run.
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::finished_error, &loop,
                         [&loop](const QString &) { loop.quit(); });
        // Start only after connecting, so that no signal is missed. Signals queued before exec
        // runs wait in this thread's event queue.
        worker.start();
        loop.exec();
        // The final signal can arrive while the thread is still winding down, and a QThread must
        // have ended before it is destroyed.
        worker.wait();
        benchmark::DoNotOptimize(lines);
        if (!succeeded)
            state.SkipWithError("the tool failed");
    }
}

// The same, with the lines taken as the window takes them: the batches of progress_lines,
// delivered queued to this thread.
void run_through_worker_batched(benchmark::State &state, const QStringList &command)
{
    for (auto _ : state) {
        tavorin::AvrdudeDumpThread worker(command, QStringLiteral("dump.bin"));
        QEventLoop loop;
        qint64 lines = 0;
        bool succeeded = false;
        // Adding up batch sizes keeps the count in lines, comparable with the twin that gets one
        // signal per line.
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::progress_lines, &loop,
                         [&lines](const QStringList &batch) { lines += batch.size(); });
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::finished_success, &loop,
                         [&](const QString &) {
                             succeeded = true;
                             loop.quit();
                         });
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::finished_error, &loop,
                         [&loop](const QString &) { loop.quit(); });
        worker.start();
        loop.exec();
        worker.wait();
        benchmark::DoNotOptimize(lines);
        if (!succeeded)
            state.SkipWithError("the tool failed");
    }
}

QStringList avrdude_command(const QString &port, const QString &output)
{
    // The program comes first, as the run functions expect. In the -U argument the first r means
    // read and the last one raw binary, so an output of /tmp/x/dump.bin gives
    // eeprom:r:/tmp/x/dump.bin:r.
    return {AVRDUDE,
            "-C",
            AVRDUDE_CONF,
            "-p",
            "t1616",
            "-c",
            "jtag2updi",
            "-P",
            port,
            "-U",
            "eeprom:r:" + output + ":r"};
}

// Pairs an emulator session with a temporary folder for the dump, so the real avrdude can run
// against a pseudo-terminal; each run writes to the same file.
class EmulatedProgrammer {
public:
    EmulatedProgrammer()
        : session_(QStringLiteral(TAVORIN_EMULATOR), QStringLiteral("normal"),
                   tavorin::test::patterned_eeprom_image(1))
    {
    }
    QStringList command() const
    {
        return avrdude_command(session_.pty_path(), folder_.filePath("dump.bin"));
    }

private:
    QTemporaryDir folder_;
    tavorin::test::EmulatorSession session_;
};

// Built on first use and then shared, so both avrdude benchmarks talk to one session, and a
// filtered run without them starts no emulator.
EmulatedProgrammer &programmer()
{
    static EmulatedProgrammer instance;
    return instance;
}

QStringList fake_tool(const QStringList &actions)
{
    return QStringList{QStringLiteral(TAVORIN_FAKE_TOOL)} + actions;
}

void BM_avrdude_direct(benchmark::State &state)
{
    run_directly(state, programmer().command());
}
void BM_avrdude_worker(benchmark::State &state)
{
    run_through_worker(state, programmer().command());
}
void BM_short_tool_direct(benchmark::State &state)
{
    // The doubled backslash passes a backslash and an n to the tool, not a line break.
    run_directly(state, fake_tool({"out:avrdude done.  Thank you.\\n"}));
}
void BM_short_tool_worker(benchmark::State &state)
{
    run_through_worker(state, fake_tool({"out:avrdude done.  Thank you.\\n"}));
}
void BM_100k_lines_direct(benchmark::State &state)
{
    run_directly(state, fake_tool({"lines:100000"}));
}
void BM_100k_lines_worker(benchmark::State &state)
{
    run_through_worker(state, fake_tool({"lines:100000"}));
}
void BM_100k_lines_worker_batched(benchmark::State &state)
{
    run_through_worker_batched(state, fake_tool({"lines:100000"}));
}
// The floor: the fake tool's output piped to /dev/null by a shell.
void BM_100k_lines_to_dev_null(benchmark::State &state)
{
    // The shell sets $0 to the first argument after the script, here the tool's path; the quotes
    // keep a path with spaces whole. The figure includes starting the shell.
    run_directly(state, {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                         QStringLiteral("\"$0\" lines:100000 >/dev/null"),
                         QStringLiteral(TAVORIN_FAKE_TOOL)});
}

} // namespace

// Real time is what counts, since the work happens in a child process and in other threads, which
// this thread's CPU time leaves out. The count is fixed at 20 runs instead of being chosen by the
// library.
BENCHMARK(BM_avrdude_direct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_avrdude_worker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_short_tool_direct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_short_tool_worker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_100k_lines_direct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_100k_lines_worker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_100k_lines_worker_batched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_100k_lines_to_dev_null)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Written out instead of BENCHMARK_MAIN because the event loops in the worker benchmarks need
    // an application object before they run.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever is left is a mistyped
    // option and ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
