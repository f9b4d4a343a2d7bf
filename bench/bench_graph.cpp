// Repaint speed and memory of the flight graph on large flights, in a 1600 x 900 widget shown on
// the platform in use (offscreen unless told otherwise).

#include "paint_counter.h"
#include "registered_benchmarks.h"
#include "support/graph_flight_builder.h"
#include "support/graph_widget_test_access.h"
#include "views/graph/graph_mapping.h"
#include "views/graph/line_samples.h"
#include "views/graph/series_summary.h"
#include "views/simple_graph_widget.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int WIDGET_W = 1600;
constexpr int WIDGET_H = 900;
// Barometric jitter of a real flight, metres; range(1) of the repaint benchmarks switches it on.
constexpr double ALTITUDE_NOISE_M = 0.5;

tavorin::test::GraphFlight bench_flight(const benchmark::State &state)
{
    return tavorin::test::make_graph_flight(state.range(0), 120.0,
                                            state.range(1) ? ALTITUDE_NOISE_M : 0.0);
}

// A graph widget shown at the benchmark size, with the flight loaded and painted once.
struct ShownGraph {
    tavorin::SimpleGraphWidget widget;
    tavorin::bench::PaintCounter counter;

    explicit ShownGraph(const tavorin::test::GraphFlight &flight)
    {
        widget.resize(WIDGET_W, WIDGET_H);
        widget.set_data(flight.times, flight.altitudes, flight.velocities, flight.phases);
        widget.show();
        QApplication::processEvents();
        widget.repaint();
        widget.installEventFilter(&counter);
    }
};

void send_mouse_move(QWidget &widget, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(widget.mapToGlobal(position)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// Carries out the repaint a mouse move scheduled, as the event loop would.
void deliver_updates(QWidget &widget)
{
    QApplication::sendPostedEvents(widget.window(), QEvent::UpdateRequest);
}

// A repaint after new data: scales, visible samples and the whole static picture afresh, then
// the picture onto the screen.
void BM_FullRepaint(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight = bench_flight(state);
    ShownGraph graph(flight);
    send_mouse_move(graph.widget, QPoint(WIDGET_W / 2, WIDGET_H / 2));
    deliver_updates(graph.widget);
    const int renders_before =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget);
    for (auto _ : state) {
        state.PauseTiming();
        graph.widget.set_data(flight.times, flight.altitudes, flight.velocities, flight.phases);
        state.ResumeTiming();
        graph.widget.repaint();
    }
    state.counters["static_renders"] =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget) - renders_before;
}
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"samples", "noisy"})
    ->Unit(benchmark::kMillisecond);

// A repaint caused only by a mouse move: the hover search and, over the cached picture, the
// old and the new marker and tooltip.
void BM_HoverRepaint(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight = bench_flight(state);
    ShownGraph graph(flight);
    const int renders_before =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget);
    int x = 60;
    for (auto _ : state) {
        x = x >= 60 + WIDGET_W - 130 ? 60 : x + 7;
        send_mouse_move(graph.widget, QPoint(x, WIDGET_H / 2));
        deliver_updates(graph.widget);
    }
    state.counters["paints"] = graph.counter.paints;
    state.counters["static_renders"] =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget) - renders_before;
}
BENCHMARK(BM_HoverRepaint)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"samples", "noisy"})
    ->Unit(benchmark::kMillisecond);

// A second 1,000,000-sample flight laid over the shown one, a little longer and higher.
struct ComparedGraph : ShownGraph {
    explicit ComparedGraph(const tavorin::test::GraphFlight &flight,
                           const tavorin::test::GraphFlight &second)
        : ShownGraph(flight)
    {
        widget.set_comparison(QStringLiteral("sim.csv"), second.times, second.altitudes,
                              second.velocities, 6.5);
        widget.repaint();
    }
};

tavorin::test::GraphFlight second_flight(const benchmark::State &state)
{
    return tavorin::test::make_graph_flight(1'000'000, 130.0,
                                            state.range(1) ? ALTITUDE_NOISE_M : 0.0, 11);
}

// A repaint after new data with a comparison: both flights' lines and the legend afresh.
void BM_FullRepaintWithOverlay(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight = bench_flight(state);
    ComparedGraph graph(flight, second_flight(state));
    for (auto _ : state) {
        state.PauseTiming();
        graph.widget.set_data(flight.times, flight.altitudes, flight.velocities, flight.phases);
        state.ResumeTiming();
        graph.widget.repaint();
    }
}
BENCHMARK(BM_FullRepaintWithOverlay)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->ArgNames({"samples", "noisy"})
    ->Unit(benchmark::kMillisecond);

// Laying a 1,000,000-sample comparison over the shown flight: the alignment and everything the
// two flights' data decide, before any paint.
void BM_SetComparison(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight = bench_flight(state);
    const tavorin::test::GraphFlight second = second_flight(state);
    ShownGraph graph(flight);
    for (auto _ : state) {
        graph.widget.set_comparison(QStringLiteral("sim.csv"), second.times, second.altitudes,
                                    second.velocities, 6.5);
    }
}
BENCHMARK(BM_SetComparison)
    ->ArgsProduct({{1'000'000}, {1}})
    ->ArgNames({"samples", "noisy"})
    ->Unit(benchmark::kMillisecond);

// A hover repaint with a comparison: the tooltip also interpolates the second flight.
void BM_HoverRepaintWithOverlay(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight = bench_flight(state);
    ComparedGraph graph(flight, second_flight(state));
    const int renders_before =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget);
    int x = 60;
    for (auto _ : state) {
        x = x >= 60 + WIDGET_W - 130 ? 60 : x + 7;
        send_mouse_move(graph.widget, QPoint(x, WIDGET_H / 2));
        deliver_updates(graph.widget);
    }
    state.counters["static_renders"] =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget) - renders_before;
}
BENCHMARK(BM_HoverRepaintWithOverlay)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->ArgNames({"samples", "noisy"})
    ->Unit(benchmark::kMillisecond);

// The worst case of a hover repaint: the whole widget exposed, so the whole cached picture is
// copied (rendered into an image, as the PNG export does).
void BM_HoverRenderWholeWidget(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight = bench_flight(state);
    ShownGraph graph(flight);
    QImage target(WIDGET_W, WIDGET_H, QImage::Format_ARGB32_Premultiplied);
    const int renders_before =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget);
    int x = 60;
    for (auto _ : state) {
        x = x >= 60 + WIDGET_W - 130 ? 60 : x + 7;
        send_mouse_move(graph.widget, QPoint(x, WIDGET_H / 2));
        graph.widget.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["static_renders"] =
        tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(graph.widget) - renders_before;
}
BENCHMARK(BM_HoverRenderWholeWidget)
    ->ArgsProduct({{100'000, 1'000'000}, {1}})
    ->ArgNames({"samples", "noisy"})
    ->Unit(benchmark::kMillisecond);

// The pieces of a full repaint that read every visible sample, on the whole flight in the
// benchmark's frame: range(1) = 0 thins without the summary made when the data arrives.
struct PieceInputs {
    tavorin::test::GraphFlight flight;
    tavorin::graph::SeriesSummary summary;
    tavorin::graph::GraphFrame frame;

    explicit PieceInputs(const benchmark::State &state)
        : flight(tavorin::test::make_graph_flight(state.range(0), 120.0, ALTITUDE_NOISE_M)),
          summary(tavorin::graph::summarise_series(flight.times, flight.altitudes,
                                                   flight.velocities, flight.phases))
    {
        frame = *tavorin::graph::make_frame(QSize(WIDGET_W, WIDGET_H), *summary.time_range,
                                            summary.altitude_max_m, summary.velocity_magnitude_ms);
    }
    tavorin::graph::GraphSeries series(bool summarised) const
    {
        return {flight.times,  flight.altitudes,     flight.velocities,
                flight.phases, summary.times_sorted, summarised ? &summary : nullptr};
    }
};

void BM_LineSamples(benchmark::State &state)
{
    const PieceInputs inputs(state);
    const tavorin::graph::GraphSeries series = inputs.series(state.range(1) != 0);
    for (auto _ : state) {
        const tavorin::graph::LineSamples samples =
            tavorin::graph::line_samples(inputs.frame, series, true);
        benchmark::DoNotOptimize(samples.altitude.constData());
    }
}
BENCHMARK(BM_LineSamples)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->ArgNames({"samples", "summarised"})
    ->Unit(benchmark::kMillisecond);

void BM_VelocityArcLengths(benchmark::State &state)
{
    const PieceInputs inputs(state);
    const tavorin::graph::GraphSeries series = inputs.series(true);
    const tavorin::graph::LineSamples samples =
        tavorin::graph::line_samples(inputs.frame, series, true);
    for (auto _ : state) {
        const QList<double> arcs =
            tavorin::graph::velocity_arc_lengths(inputs.frame, series, samples.velocity);
        benchmark::DoNotOptimize(arcs.constData());
    }
}
BENCHMARK(BM_VelocityArcLengths)
    ->ArgsProduct({{1'000'000}, {1}})
    ->ArgNames({"samples", "summarised"})
    ->Unit(benchmark::kMillisecond);

// What set_data works out of the data alone, once per flight.
void BM_SummariseSeries(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight =
        tavorin::test::make_graph_flight(state.range(0), 120.0, ALTITUDE_NOISE_M);
    for (auto _ : state) {
        const tavorin::graph::SeriesSummary summary = tavorin::graph::summarise_series(
            flight.times, flight.altitudes, flight.velocities, flight.phases);
        benchmark::DoNotOptimize(summary.altitude_max_m);
    }
}
BENCHMARK(BM_SummariseSeries)->Arg(1'000'000)->ArgName("samples")->Unit(benchmark::kMillisecond);

#ifdef __GLIBC__
double heap_in_use_mb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0); // heap and mapped blocks
}

// Heap the graph holds above the caller's data after loading, a repaint and a hover: its copies
// and the cached picture. range(1) = 0 leaves out the velocities, so the graph stores zeros.
// With range(2) = 1 the caller changes its lists after loading, so the graph's copies, shared
// until then, become its own.
void BM_MemoryAboveData(benchmark::State &state)
{
    const tavorin::test::GraphFlight flight = tavorin::test::make_graph_flight(state.range(0));
    double above_mb = 0.0;
    for (auto _ : state) {
        tavorin::test::GraphFlight caller = flight;
        if (!state.range(1))
            caller.velocities.clear();
        caller.times.detach(); // the caller's data is its own before loading
        caller.altitudes.detach();
        caller.velocities.detach();
        caller.phases.detach();
        const double before_mb = heap_in_use_mb();
        {
            tavorin::SimpleGraphWidget widget;
            widget.resize(WIDGET_W, WIDGET_H);
            widget.set_data(caller.times, caller.altitudes, caller.velocities, caller.phases);
            if (state.range(2)) { // the caller keeps the new buffers; the old ones are the graph's
                caller.times.detach();
                caller.altitudes.detach();
                caller.velocities.detach();
                caller.phases.detach();
            }
            QImage target(WIDGET_W, WIDGET_H, QImage::Format_ARGB32_Premultiplied);
            const double target_mb = double(target.sizeInBytes()) / (1024.0 * 1024.0);
            widget.render(&target);
            send_mouse_move(widget, QPoint(WIDGET_W / 2, WIDGET_H / 2));
            widget.render(&target);
            above_mb = heap_in_use_mb() - before_mb - target_mb;
        }
    }
    state.counters["graph_MB"] = above_mb;
}
BENCHMARK(BM_MemoryAboveData)
    ->ArgsProduct({{1'000'000}, {1, 0}, {0, 1}})
    ->ArgNames({"samples", "velocities", "own_copies"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return tavorin::bench::run_registered_benchmarks(argc, argv);
}
