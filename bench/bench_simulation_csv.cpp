// Reading a 50 MB simulation export (goal: 1 s or less), from memory and from a file through
// the comparison loader.

#include "flight/comparison_flight.h"
#include "flight/simulation_csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <iterator>

namespace {

constexpr qsizetype TARGET_BYTES = 50'000'000;

// An OpenRocket-like export: ten columns, events among the rows, NaN in the first row.
QByteArray simulation_export()
{
    fmt::memory_buffer text;
    const auto out = std::back_inserter(text);
    fmt::format_to(out,
                   "# OpenRocket simulation data\n# Time (s),Altitude (m),Vertical velocity "
                   "(m/s),Vertical acceleration (m/s²),Total velocity (m/s),Mass (g),"
                   "Thrust (N),Drag coefficient (),Air temperature (°C),Air pressure (mbar)\n");
    fmt::format_to(out, "# Event LIFTOFF occurred at t=0.18 seconds\n");
    // The size is checked before each row, so the text ends with the row that reaches the target
    // and is only slightly longer than it.
    for (long row = 0; static_cast<qsizetype>(text.size()) < TARGET_BYTES; ++row) {
        // Computed from the row number and not summed up, so rounding errors do not build up over
        // the many rows.
        const double t = row * 0.01;
        // A parabola with its top of 850 m at 27.782 s, then a steady fall of 6 m/s. At t = 0 it
        // gives about 1 m, and at 37.782 s it gives 790 m.
        const double h =
            t < 27.782 ? 850.0 - 1.1 * (t - 27.782) * (t - 27.782) : 850.0 - 6 * (t - 27.782);
        fmt::format_to(out,
                       "{:.3f},{:.4f},{:.4f},{:.4f},{:.4f},{:.3f},{:.3f},{:.5f},{:.2f},{:.2f}\n", t,
                       h, -2.2 * (t - 27.782), -2.2, 2.2 * (t - 27.782), 1234.5 - t, 0.0, 0.45,
                       15.0 - h / 150, 1013.25 - h / 8.3);
        // Row 2778 is at 27.78 s and the next at 27.79 s, so the event line falls where its own
        // time of 27.782 s belongs.
        if (row == 2778)
            fmt::format_to(out, "# Event APOGEE occurred at t=27.782 seconds\n");
    }
    // This constructor copies the bytes, which is needed because the buffer is gone after the
    // return.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The export is made before the loop, so only the parsing is timed.
void read_50_mb_from_memory(benchmark::State &state)
{
    const QByteArray bytes = simulation_export();
    qsizetype rows = 0;
    for (auto _ : state) {
        const tavorin::SimulationReadResult read = tavorin::read_simulation_csv(bytes);
        if (!read.data) {
            state.SkipWithError("not read");
            return;
        }
        rows = read.data->time_s.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(read_50_mb_from_memory)->Unit(benchmark::kMillisecond);

void load_50_mb_file(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("simulation.csv"));
    const QByteArray bytes = simulation_export();
    QFile file(path);
    // A short write is also refused; otherwise the speed would be worked out from more bytes than
    // the file holds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write");
        return;
    }
    // Closing writes out what QFile still buffers, so the loader, which opens the file by its
    // path, finds all of it.
    file.close();
    for (auto _ : state) {
        const tavorin::ComparisonLoadResult loaded = tavorin::load_comparison_flight(path, 200);
        if (!loaded.flight) {
            state.SkipWithError("not loaded");
            return;
        }
        // Using the result keeps the compiler from dropping the load.
        benchmark::DoNotOptimize(loaded.flight->time_s.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(load_50_mb_file)->Unit(benchmark::kMillisecond);

} // namespace

// The library's own main is enough here, as neither benchmark needs a Qt application object or an
// event loop.
BENCHMARK_MAIN();
