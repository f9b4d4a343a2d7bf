// What the dump worker adds on top of the tool's own run time, from start to the final signal
// reaching the receiving thread. Compare each worker:1 figure with its worker:0 twin.

#include "device/avrdude_dump_thread.h"
#include "registered_benchmarks.h"
#include "support/emulator_session.h"
#include "support/system_avrdude.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// How a run is taken: the tool alone, or through the worker with every line delivered queued to
// this thread, one progress_update each or, as the window takes them, in progress_lines batches.
struct Route {
    bool through_worker = false;
    bool batched = false;
};

// The route of the benchmark's arguments {worker, batched}.
Route route_of(const benchmark::State &state)
{
    return {state.range(0) != 0, state.range(1) != 0};
}

// The tool alone: started, its merged output read, until it has exited.
bool run_directly(const QStringList &command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    process.waitForFinished(-1);
    benchmark::DoNotOptimize(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool run_through_worker(const QStringList &command, bool batched)
{
    tavorin::AvrdudeDumpThread worker(command, QStringLiteral("dump.bin"));
    QEventLoop loop;
    qint64 lines = 0;
    bool succeeded = false;
    if (batched)
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::progress_lines, &loop,
                         [&lines](const QStringList &batch) { lines += batch.size(); });
    else
        QObject::connect(&worker, &tavorin::AvrdudeDumpThread::progress_update, &loop,
                         [&lines](const QString &) { ++lines; });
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
    return succeeded;
}

void run(benchmark::State &state, const QStringList &command, Route route)
{
    for (auto _ : state) {
        const bool succeeded = route.through_worker ? run_through_worker(command, route.batched)
                                                    : run_directly(command);
        if (!succeeded)
            state.SkipWithError("the tool failed");
    }
}

QStringList avrdude_command(const QString &port, const QString &output)
{
    return {tavorin::test::SYSTEM_AVRDUDE,
            "-C",
            tavorin::test::SYSTEM_AVRDUDE_CONF,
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

void BM_avrdude(benchmark::State &state)
{
    run(state, programmer().command(), route_of(state));
}
void BM_short_tool(benchmark::State &state)
{
    run(state, fake_tool({"out:avrdude done.  Thank you.\\n"}), route_of(state));
}
void BM_100k_lines(benchmark::State &state)
{
    run(state, fake_tool({"lines:100000"}), route_of(state));
}
// The floor: the fake tool's output piped to /dev/null by a shell.
void BM_100k_lines_to_dev_null(benchmark::State &state)
{
    run(state,
        {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
         QStringLiteral("\"$0\" lines:100000 >/dev/null"), QStringLiteral(TAVORIN_FAKE_TOOL)},
        Route{});
}

} // namespace

// {worker, batched}: {0, 0} the tool alone, {1, 0} through the worker line by line, {1, 1}
// through the worker in batches.
BENCHMARK(BM_avrdude)
    ->Args({0, 0})
    ->Args({1, 0})
    ->ArgNames({"worker", "batched"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_short_tool)
    ->Args({0, 0})
    ->Args({1, 0})
    ->ArgNames({"worker", "batched"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_100k_lines)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"worker", "batched"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_100k_lines_to_dev_null)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return tavorin::bench::run_registered_benchmarks(argc, argv);
}
