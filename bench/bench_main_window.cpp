// Constructing and showing the main window (offscreen, a config.json present), as at start-up.
#include "bench/window_bench.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// The window is destroyed at the end of the loop body, so tearing it down is part of the measured
// time as well.
void BM_ConstructAndShowMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        tavorin::MainWindow window;
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        // Handles what showing the window left in the queue, so that work is charged to this
        // iteration.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ConstructAndShowMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return tavorin::bench::run_window_benchmarks(argc, argv, [] {
        QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
        // This location depends on the application's name, so the folder is worked out here in the
        // set-up callback and not before the call.
        const QString data_dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 QStringLiteral("/Tavorin Altimeter");
        // QFile does not create missing folders, so the path must exist before the file is opened.
        QDir().mkpath(data_dir);
        QFile config(data_dir + QStringLiteral("/config.json"));
        config.open(QIODevice::WriteOnly);
        config.write(
            R"({"com_port": "/dev/ttyUSB0", "flight_frequency": 200, "kullanici": "Deniz"})");
        config.close();
    });
}
