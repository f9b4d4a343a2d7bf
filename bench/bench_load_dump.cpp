// Opening a 16 MiB dump in the shown window through process_file, as "DOSYADAN YÜKLE" does:
// read, decoded, put into the panel and the graph and painted. Figures: the time per load and
// the peak resident memory above the idle window.
#include "bench/process_memory.h"
#include "bench/window_bench.h"
#include "shell/main_window.h"
#include "support/dump_builder.h"

#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype DUMP_BYTES = 16 * 1024 * 1024;

QTemporaryDir &dump_dir()
{
    static QTemporaryDir dir;
    return dir;
}

// The standard layout with every slot of the file holding a sample of one long flight: up at
// 60 m/s to 600 m, then down; the seven phases in seven stretches, as a flight has them. The
// most samples the decoder and the pages can be handed from one file of this size.
QString full_dump()
{
    const QString path = dump_dir().filePath(QStringLiteral("full.bin"));
    tavorin::test::DumpHeader header;
    header.max_alt_cm = 60000;
    header.duration_s = 600;
    header.record_count = 1000;
    QByteArray dump = tavorin::test::header_bytes(header);
    dump.reserve(DUMP_BYTES);
    const int slot_count = static_cast<int>((DUMP_BYTES - dump.size()) / 4);
    for (int slot = 0; slot < slot_count; ++slot) {
        const double flight_part = static_cast<double>(slot) / slot_count; // 0 to 1
        const double alt_cm =
            60000.0 * (flight_part < 0.3 ? flight_part / 0.3 : (1.0 - flight_part) / 0.7);
        const int velocity_ms = flight_part < 0.3 ? 60 : -9;
        const auto phase = static_cast<std::uint8_t>(1 + static_cast<int>(flight_part * 7));
        dump += tavorin::test::slot_bytes(
            {static_cast<std::uint16_t>(alt_cm), static_cast<std::int8_t>(velocity_ms), phase});
    }
    dump.resize(DUMP_BYTES, '\xff');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(dump);
    return path;
}

// The realistic 256-byte image followed by erased EEPROM up to 16 MiB.
QString mostly_erased_dump()
{
    const QString path = dump_dir().filePath(QStringLiteral("erased.bin"));
    QByteArray dump = tavorin::test::realistic_flight_eeprom();
    dump.resize(DUMP_BYTES, '\xff');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(dump);
    return path;
}

// Each load goes into a new window, so that its peak stands above an idle window, not above
// the previous flight.
void load(benchmark::State &state, const QString &path)
{
    double peak_above_idle_mib = 0;
    std::string message;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<tavorin::MainWindow>(
            tavorin::MainWindowSeams{std::make_unique<tavorin::bench::FixedPorts>(), nullptr});
        window->resize(1400, 900);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            state.SkipWithError("the window was not shown");
        QCoreApplication::processEvents();
        const qint64 idle = tavorin::bench::resident_bytes();
        tavorin::bench::reset_peak();
        state.ResumeTiming();

        window->process_file(path);
        window->repaint(); // painted, not only laid out
        QCoreApplication::processEvents();

        state.PauseTiming();
        peak_above_idle_mib = std::max(
            peak_above_idle_mib, static_cast<double>(tavorin::bench::peak_resident_bytes() - idle) /
                                     tavorin::bench::MIB);
        message = window->status_bar->currentMessage().toStdString();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_above_idle_MiB"] = peak_above_idle_mib;
    state.SetLabel(message);
}

void BM_Load16MiBFullDump(benchmark::State &state)
{
    static const QString path = full_dump();
    load(state, path);
}
void BM_Load16MiBMostlyErasedDump(benchmark::State &state)
{
    static const QString path = mostly_erased_dump();
    load(state, path);
}
BENCHMARK(BM_Load16MiBFullDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Load16MiBMostlyErasedDump)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return tavorin::bench::run_window_benchmarks(argc, argv);
}
