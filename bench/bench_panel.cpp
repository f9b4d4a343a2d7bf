// Speed of showing and reporting a long flight: loading 50,000 (and 1,000,000) records into the
// flight data panel, and writing their text report; the heap the panel takes per record.

#include "flight/eeprom_parser.h"
#include "paint_counter.h"
#include "support/sample_flight.h"
#include "views/flight_data_table.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int LONG_FLIGHT_RECORDS = 50000;

const QList<tavorin::FlightRecord> &long_flight()
{
    static const QList<tavorin::FlightRecord> records =
        tavorin::test::profile_flight(LONG_FLIGHT_RECORDS, 304800);
    return records;
}

// Flights of any length, built once each.
const QList<tavorin::FlightRecord> &flight_of(int count)
{
    static std::map<int, QList<tavorin::FlightRecord>> flights;
    auto found = flights.find(count);
    if (found == flights.end())
        found = flights.emplace(count, tavorin::test::profile_flight(count, 304800)).first;
    return found->second;
}

std::unique_ptr<tavorin::FlightDataTable> shown_panel()
{
    auto panel = std::make_unique<tavorin::FlightDataTable>();
    panel->resize(1200, 800);
    panel->show();
    QApplication::processEvents();
    return panel;
}

// A fresh panel, as after start-up; only the load is timed.
void BM_PanelFirstLoad(benchmark::State &state)
{
    const tavorin::FlightHeader header = tavorin::test::HeaderBuilder().record_count(
        static_cast<std::int32_t>(long_flight().size()));
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = shown_panel();
        state.ResumeTiming();
        panel->load_flight_data(header, long_flight(), QStringLiteral("14:03:27"));
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * LONG_FLIGHT_RECORDS);
}
BENCHMARK(BM_PanelFirstLoad)->Unit(benchmark::kMillisecond);

// The load and the layout and paint that follow it in the event loop.
void BM_PanelFirstLoadAndPaint(benchmark::State &state)
{
    const tavorin::FlightHeader header = tavorin::test::HeaderBuilder();
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = shown_panel();
        state.ResumeTiming();
        panel->load_flight_data(header, long_flight(), QStringLiteral("14:03:27"));
        panel->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelFirstLoadAndPaint)->Unit(benchmark::kMillisecond);

// range(0) records into a fresh shown panel, then the layout and paint that follow in the event
// loop, as the window shows a decoded flight.
void BM_PanelLoadAndPaint(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const QList<tavorin::FlightRecord> &records = flight_of(count);
    const tavorin::FlightHeader header = tavorin::test::HeaderBuilder().record_count(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = shown_panel();
        tavorin::bench::PaintCounter cells_painted;
        panel->records_table->viewport()->installEventFilter(&cells_painted);
        state.ResumeTiming();
        panel->load_flight_data(header, records, QStringLiteral("14:03:27"));
        QApplication::processEvents();
        state.PauseTiming();
        if (cells_painted.paints == 0)
            state.SkipWithError("the table was not painted");
        panel.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PanelLoadAndPaint)->Arg(58)->Arg(50000)->Arg(1000000)->Unit(benchmark::kMillisecond);

#ifdef __GLIBC__
std::size_t heap_in_use_bytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // heap and mapped blocks
}

// Heap a shown panel takes above the records themselves (built before and shared with it) once
// range(0) records are loaded and painted, per record.
void BM_PanelBytesPerRecord(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const QList<tavorin::FlightRecord> &records = flight_of(count);
    const tavorin::FlightHeader header = tavorin::test::HeaderBuilder().record_count(count);
    double per_record = 0.0;
    for (auto _ : state) {
        auto panel = shown_panel();
        panel->repaint();
        QApplication::processEvents();
        const std::size_t before = heap_in_use_bytes();
        panel->load_flight_data(header, records, QStringLiteral("14:03:27"));
        panel->repaint();
        QApplication::processEvents();
        const std::size_t after = heap_in_use_bytes();
        per_record = (double(after) - double(before)) / count;
    }
    state.counters["bytes_per_record"] = per_record;
    state.counters["record_bytes"] = double(sizeof(tavorin::FlightRecord));
}
BENCHMARK(BM_PanelBytesPerRecord)
    ->Arg(50000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
#endif

// A second flight of the same length replacing the first: every old cell is deleted.
void BM_PanelReload(benchmark::State &state)
{
    const tavorin::FlightHeader header = tavorin::test::HeaderBuilder();
    auto panel = shown_panel();
    panel->load_flight_data(header, long_flight(), QStringLiteral("14:03:27"));
    for (auto _ : state)
        panel->load_flight_data(header, long_flight(), QStringLiteral("14:03:28"));
}
BENCHMARK(BM_PanelReload)->Unit(benchmark::kMillisecond);

void BM_ReportWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ucus_verisi.txt"));
    tavorin::EEPROMParser writer(0);
    writer.header = tavorin::test::HeaderBuilder().build();
    writer.records = long_flight();
    for (auto _ : state) {
        if (!writer.export_to_text(path)) {
            state.SkipWithError("the report could not be written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReportWrite)->Unit(benchmark::kMillisecond);

void BM_FlightStatistics(benchmark::State &state)
{
    tavorin::EEPROMParser parser(0);
    parser.header = tavorin::test::HeaderBuilder().build();
    parser.records = long_flight();
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.get_flight_statistics());
}
BENCHMARK(BM_FlightStatistics)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The panel needs a widget application; no display is needed to measure it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
