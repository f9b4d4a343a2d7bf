// Console start → main window shown (offscreen), whole processes, beside a Qt Widgets
// hello-world built the same way. Each iteration starts both programs on a fresh data home
// holding a config.json with a saved port; the time is the console's, `floor_ms` the
// hello-world's mean and `ratio` console over floor.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Wall time of one run in milliseconds; a negative value when it did not end well.
double run_ms(const QString &program, const QString &data_home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1.0;
    return clock.nsecsElapsed() / 1e6;
}

void BM_ConsoleStartToShown(benchmark::State &state)
{
    QTemporaryDir data_home;
    const QString data_dir = data_home.filePath(QStringLiteral("start_console/Tavorin Altimeter"));
    QDir().mkpath(data_dir);
    QFile config(data_dir + QStringLiteral("/config.json"));
    config.open(QIODevice::WriteOnly);
    config.write(R"({"com_port": "/dev/ttyUSB0", "flight_frequency": 200, "kullanici": "Deniz"})");
    config.close();
    // One start each first: the logbook is created and the files are in the page cache.
    run_ms(QStringLiteral(TAVORIN_START_CONSOLE), data_home.path());
    run_ms(QStringLiteral(TAVORIN_START_HELLO), data_home.path());
    double console_total_ms = 0;
    double floor_total_ms = 0;
    for (auto _ : state) {
        const double floor_ms = run_ms(QStringLiteral(TAVORIN_START_HELLO), data_home.path());
        const double console_ms = run_ms(QStringLiteral(TAVORIN_START_CONSOLE), data_home.path());
        if (floor_ms < 0 || console_ms < 0) {
            state.SkipWithError("a start-up program failed");
            return;
        }
        floor_total_ms += floor_ms;
        console_total_ms += console_ms;
        state.SetIterationTime(console_ms / 1000.0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor_total_ms / runs;
    state.counters["ratio"] = console_total_ms / floor_total_ms;
}
BENCHMARK(BM_ConsoleStartToShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
