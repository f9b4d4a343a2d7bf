// Repaint speed of the flight graph with three 1,000,000-sample comparisons laid over a
// 1,000,000-sample flight, in a 1600 x 900 widget (goal: at most 50 ms).

#include "flight/comparison_flight.h"
#include "registered_benchmarks.h"
#include "support/graph_flight_builder.h"
#include "views/simple_graph_widget.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int WIDGET_W = 1600;
constexpr int WIDGET_H = 900;
constexpr double ALTITUDE_NOISE_M = 0.5;

// A simulation-like comparison: its own length and seed, with events.
tavorin::ComparisonFlight compared(double duration_s, unsigned seed, double noise_m)
{
    const tavorin::test::GraphFlight made =
        tavorin::test::make_graph_flight(1'000'000, duration_s, noise_m, seed);
    tavorin::ComparisonFlight flight;
    flight.name = QStringLiteral("sim_%1.csv").arg(seed);
    flight.time_s = made.times;
    flight.altitude_m = made.altitudes;
    flight.velocity_ms = made.velocities;
    flight.lift_off_time_s = 6.5;
    flight.events = {{QStringLiteral("LIFTOFF"), 6.5},
                     {QStringLiteral("BURNOUT"), 9.0},
                     {QStringLiteral("APOGEE"), duration_s * 0.3},
                     {QStringLiteral("GROUND_HIT"), duration_s * 0.95}};
    return flight;
}

// A repaint with three comparisons laid over the flight, of one of two kinds (range(2)):
//   resize 0: after new data: four flights' lines, the events and the legend afresh;
//   resize 1: in a new frame (the width changes by a pixel each time, as when the window is
//             being resized): every flight thinned again, the comparisons' cached lines of no use.
void BM_RepaintWithThreeComparisons(benchmark::State &state)
{
    const double noise_m = state.range(1) ? ALTITUDE_NOISE_M : 0.0;
    const bool resize = state.range(2) != 0;
    const tavorin::test::GraphFlight flight =
        tavorin::test::make_graph_flight(state.range(0), 120.0, noise_m);
    tavorin::SimpleGraphWidget widget;
    widget.resize(WIDGET_W, WIDGET_H);
    widget.set_data(flight.times, flight.altitudes, flight.velocities, flight.phases);
    for (const unsigned seed : {11u, 12u, 13u})
        widget.add_comparison(compared(110.0 + 10.0 * seed, seed, noise_m));
    widget.show();
    QApplication::processEvents();
    widget.repaint();
    bool narrow = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (resize) {
            narrow = !narrow;
            widget.resize(WIDGET_W - (narrow ? 1 : 0), WIDGET_H);
        } else {
            widget.set_data(flight.times, flight.altitudes, flight.velocities, flight.phases);
        }
        state.ResumeTiming();
        widget.repaint();
    }
    state.counters["comparisons"] = double(widget.comparison_count());
}
BENCHMARK(BM_RepaintWithThreeComparisons)
    ->ArgsProduct({{1'000'000}, {0, 1}, {0, 1}})
    ->ArgNames({"samples", "noisy", "resize"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return tavorin::bench::run_registered_benchmarks(argc, argv);
}
