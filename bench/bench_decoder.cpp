// Decoding a full standard-format dump: time per decode and memory held per record. And what
// `info` needs of a long dump: the decoded records read by each function over a flight, against
// one walk over the dump's slots.

#include "common/console.h"
#include "flight/eeprom_parser.h"
#include "flight/flight_overview.h"
#include "flight/measured_overview.h"
#include "support/dump_builder.h"

#include <benchmark/benchmark.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int SLOT_COUNT = 262139;

// Header plus SLOT_COUNT acceptable samples, no erased slot.
QByteArray full_dump()
{
    using namespace tavorin::test;
    QList<DumpSlot> samples;
    samples.reserve(SLOT_COUNT);
    for (int i = 0; i < SLOT_COUNT; ++i)
        samples.append(DumpSlot{static_cast<std::uint16_t>(i % 60000),
                                static_cast<std::int8_t>(i % 200 - 100),
                                static_cast<std::uint8_t>(1 + i % 7)});
    DumpHeader header;
    header.record_count = 50000;
    return standard_dump(header, samples);
}

// Heap bytes in use (small blocks and mapped large blocks), from the C library's accounting.
// Zero where the C library does not tell.
size_t heap_in_use()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

void BM_DecodeFullStandardDump(benchmark::State &state)
{
    const tavorin::ConsoleSink previous = tavorin::set_console_sink([](std::string_view) {});
    const QByteArray dump = full_dump();
    tavorin::EEPROMParser parser(1);

    qsizetype record_count = 0;
    for (auto _ : state) {
        tavorin::DecodeResult result = parser.parse_eeprom_data(dump, 200);
        record_count = result.second.size();
        benchmark::DoNotOptimize(result);
    }

    // Memory that one decode leaves held by its records (the result shares the kept list).
    tavorin::EEPROMParser measured(1);
    const size_t before = heap_in_use();
    tavorin::DecodeResult kept = measured.parse_eeprom_data(dump, 200);
    const size_t after = heap_in_use();
    tavorin::set_console_sink(previous);

    state.counters["dump_bytes"] = static_cast<double>(dump.size());
    state.counters["records"] = static_cast<double>(record_count);
    state.counters["heap_bytes_per_record"] =
        static_cast<double>(after - before) / static_cast<double>(kept.second.size());
    state.counters["list_bytes_per_record"] =
        static_cast<double>(kept.second.capacity() * qsizetype(sizeof(tavorin::FlightRecord))) /
        static_cast<double>(kept.second.size());
    state.counters["ns_per_record"] = benchmark::Counter(
        static_cast<double>(record_count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (record_count != SLOT_COUNT)
        state.SkipWithError("not every slot was decoded");
}
BENCHMARK(BM_DecodeFullStandardDump)->Unit(benchmark::kMillisecond);

// The dump of bench/bench_tool_csv.sh: a sample flight's 58 records (232 bytes) after its header,
// repeated, then zeros up to 64 MiB.
QByteArray repeated_flight_dump()
{
    const QByteArray sample = tavorin::test::realistic_flight_eeprom();
    const QByteArray records = sample.mid(tavorin::EEPROMParser::HEADER_SIZE, 232);
    QByteArray dump = sample.left(tavorin::EEPROMParser::HEADER_SIZE);
    constexpr qsizetype DUMP_BYTES = qsizetype(64) * 1024 * 1024;
    constexpr qsizetype REPEATS = qsizetype(1) << 18;
    dump.reserve(DUMP_BYTES);
    for (qsizetype i = 0; i < REPEATS; ++i)
        dump.append(records);
    dump.append(DUMP_BYTES - dump.size(), '\0');
    return dump;
}

void set_record_counters(benchmark::State &state, qsizetype record_count)
{
    state.counters["records"] = static_cast<double>(record_count);
    state.counters["ns_per_record"] = benchmark::Counter(
        static_cast<double>(record_count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Decode to records, then statistics, phase counts, analysis, validation and plausibility.
void BM_OverviewOfDecodedRecords(benchmark::State &state)
{
    const tavorin::ConsoleSink previous = tavorin::set_console_sink([](std::string_view) {});
    const QByteArray dump = repeated_flight_dump();
    qsizetype record_count = 0;
    for (auto _ : state) {
        tavorin::EEPROMParser parser(1);
        parser.parse_eeprom_data(dump, 200);
        const tavorin::FlightOverview overview = tavorin::flight_overview(*parser.flight(), 200);
        record_count = overview.record_count;
        benchmark::DoNotOptimize(overview);
    }
    tavorin::set_console_sink(previous);
    set_record_counters(state, record_count);
}
BENCHMARK(BM_OverviewOfDecodedRecords)->Unit(benchmark::kMillisecond);

// The same overview in one walk over the dump's slots.
void BM_OverviewInOneWalk(benchmark::State &state)
{
    const QByteArray dump = repeated_flight_dump();
    qsizetype record_count = 0;
    for (auto _ : state) {
        const std::optional<tavorin::FlightOverview> overview =
            tavorin::measured_flight_overview(dump, 200);
        record_count = overview ? overview->record_count : 0;
        benchmark::DoNotOptimize(overview);
    }
    set_record_counters(state, record_count);
    if (record_count == 0)
        state.SkipWithError("no measured flight");
}
BENCHMARK(BM_OverviewInOneWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
