// Analysis of a 1,000,000-sample flight through every phase (goal: 20 ms or less).

#include "flight/flight_analysis.h"
#include "flight/synthetic_flight.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SAMPLE_COUNT = 1'000'000;

tavorin::Flight million_sample_flight()
{
    using tavorin::test::Stretch;
    // 1000 Hz: pad, boost, coast, apogee, drogue, main, ground; with a little noise.
    const QList<Stretch> stretches = {{1, 10'000, 0, 0}, {2, 40'000, 5, 50},    {3, 150'000, 1, 20},
                                      {4, 10'000, 0, 0}, {5, 290'000, -1, -20}, {6, 490'000, 0, -5},
                                      {7, 10'000, 0, 0}};
    return tavorin::test::stretched_flight(stretches, 1000, 30);
}

void analyse_million_samples(benchmark::State &state)
{
    const tavorin::Flight flight = million_sample_flight();
    if (flight.records.size() != SAMPLE_COUNT) {
        state.SkipWithError("wrong sample count");
        return;
    }
    for (auto _ : state) {
        tavorin::FlightAnalysis analysis = tavorin::analyse_flight(flight, 1000);
        benchmark::DoNotOptimize(analysis);
    }
    state.SetItemsProcessed(state.iterations() * SAMPLE_COUNT);
}
BENCHMARK(analyse_million_samples)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
