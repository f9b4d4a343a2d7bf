/*
 * Checks that a series' summary changes no result: values, kept samples and finished pictures must
 * equal those got from the lists alone. A GraphFlight is built, spoiled by shape, summarised with
 * summarise_series and handed over as a GraphSeries, once with a pointer to the summary and once
 * with nullptr. The first tests compare the summary's own fields and blocks with plain scans;
 * later ones go through line_samples, the painters and GraphWidgetState. The arc length test
 * compares two walks without a summary, and the last test covers summaries carried along when a
 * comparison is shifted in time.
 */
#include "support/graph_flight_builder.h"
#include "views/graph/graph_overlay.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_widget_state.h"
#include "views/graph/line_samples.h"
#include "views/graph/overlay_legend.h"
#include "views/graph/sample_search.h"
#include "views/graph/series_summary.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace tavorin::graph;
using tavorin::test::GraphFlight;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// 200,000 samples on 1600 columns are 125 or more to a column, so a line of the whole flight has
// to be thinned.
constexpr int WIDTH = 1600;
constexpr int HEIGHT = 900;
// Long enough that the velocity path and a comparison are worked out on threads of their own.
constexpr qsizetype LONG_FLIGHT = 200'000;

// The flights the summary must not change the picture of.
enum class Shape {
    Clean,
    Noisy,
    Gaps,            // altitudes and velocities not a number here and there
    PhasesFlicker,   // a random phase at every sample
    PhasesShort,     // phases for the first third only
    VelocitiesShort, // velocities for the first half only
    TiedTimes,       // times in whole hundredths: many samples share a time
};

// Starts from a flight whose times are in order and then spoils one thing. No shape may put the
// times out of order, since the tests using it rely on sorted times. The seeds are fixed, so calls
// with the same arguments spoil the same samples.
GraphFlight shaped_flight(Shape shape, qsizetype samples = LONG_FLIGHT)
{
    GraphFlight flight =
        tavorin::test::make_graph_flight(samples, 120.0, shape == Shape::Clean ? 0.0 : 0.5, 3);
    std::mt19937 random(5);
    switch (shape) {
    case Shape::Clean:
    case Shape::Noisy: break;
    case Shape::Gaps:
        // Gaps lie 4099 samples apart from 777 on, and every third one, as 4099 leaves 1 when
        // divided by 3, also loses the velocity one sample later. With 200,000 samples the last
        // gap is at 197,529, so i + 1 stays inside the list.
        for (qsizetype i = 777; i < samples; i += 4099) {
            flight.altitudes[i] = NaN;
            if (i % 3 == 0)
                flight.velocities[i + 1] = NaN;
        }
        break;
    case Shape::PhasesFlicker:
        for (int &phase : flight.phases)
            phase = int(random() % 10);
        break;
    case Shape::PhasesShort: flight.phases.resize(samples / 3); break;
    case Shape::VelocitiesShort: flight.velocities.resize(samples / 2); break;
    case Shape::TiedTimes:
        // Rounding down keeps the order, so the list stays sorted: about 12,000 different times
        // remain in 120 s for 200,000 samples.
        for (double &t : flight.times)
            t = std::floor(t * 100.0) / 100.0;
        break;
    }
    return flight;
}

// The summary is held by pointer, so it has to outlive the series; nullptr leaves only the lists
// to work from. Whether the times are sorted is worked out from the list either way, so two series
// of one flight differ in the summary alone.
GraphSeries series_of(const GraphFlight &flight, const SeriesSummary *summary)
{
    return {flight.times,
            flight.altitudes,
            flight.velocities,
            flight.phases,
            times_are_sorted(flight.times),
            summary};
}

// The altitude and velocity scales come from the whole flight even for a zoomed window, so only
// the time axis changes. value() throws where there is no time range or no frame.
GraphFrame frame_of(const GraphFlight &flight, std::optional<TimeWindow> window = std::nullopt)
{
    return make_frame(QSize(WIDTH, HEIGHT),
                      window ? *window : full_time_range(flight.times).value(),
                      altitude_maximum(flight.altitudes), velocity_magnitude(flight.velocities))
        .value();
}

// Stricter than ==, which takes 0.0 and -0.0 for equal, and unlike it finds a NaN equal to one
// with the same bits. The sizes are compared first, so memcmp stays within both lists.
bool same_bits(const QList<double> &a, const QList<double> &b)
{
    return a.size() == b.size() &&
           std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0;
}

void add_shapes()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("window_start_share"); // of the flight's duration
    QTest::addColumn<double>("window_end_share");
    const struct {
        const char *name;
        Shape shape;
    } shapes[] = {{"clean", Shape::Clean},
                  {"noisy", Shape::Noisy},
                  {"gaps", Shape::Gaps},
                  {"phases flicker", Shape::PhasesFlicker},
                  {"phases short", Shape::PhasesShort},
                  {"velocities short", Shape::VelocitiesShort},
                  {"tied times", Shape::TiedTimes}};
    for (const auto &entry : shapes) {
        QTest::addRow("%s, whole", entry.name) << int(entry.shape) << 0.0 << 1.0;
        // Of 120 s this shows 33.756 to 53.052 s, so both ends of the window have samples beyond
        // them that must be left out.
        QTest::addRow("%s, zoomed", entry.name) << int(entry.shape) << 0.2813 << 0.4421;
    }
}

} // namespace

class TestSeriesSummary : public QObject {
    Q_OBJECT

private slots:
    void summary_agrees_with_the_scans_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<QList<double>>("altitudes");
        QTest::addColumn<QList<double>>("velocities");
        QTest::newRow("empty") << QList<double>{} << QList<double>{} << QList<double>{};
        QTest::newRow("sorted") << QList<double>{0, 1, 1, 2} << QList<double>{0.5, 3, -2, 3}
                                << QList<double>{-4, 2, 0, 1};
        QTest::newRow("unsorted") << QList<double>{0, 2, 1} << QList<double>{0.2, 0.1, 0.3}
                                  << QList<double>{0.5, -0.7, 0};
        QTest::newRow("not finite")
            << QList<double>{NaN, 1, INF, 3} << QList<double>{NaN, 7, INF, 2}
            << QList<double>{-INF, NaN, 9, -11};
        QTest::newRow("all below one") << QList<double>{5} << QList<double>{-3} << QList<double>{};
    }
    void summary_agrees_with_the_scans()
    {
        QFETCH(QList<double>, times);
        QFETCH(QList<double>, altitudes);
        QFETCH(QList<double>, velocities);
        const SeriesSummary summary = summarise_series(times, altitudes, velocities, {});
        QCOMPARE(summary.times_sorted, times_are_sorted(times));
        const std::optional<TimeWindow> range = full_time_range(times);
        QCOMPARE(summary.time_range.has_value(), range.has_value());
        if (range) {
            QCOMPARE(summary.time_range->start_t, range->start_t);
            QCOMPARE(summary.time_range->end_t, range->end_t);
        }
        QCOMPARE(summary.altitude_max_m, altitude_maximum(altitudes));
        QCOMPARE(summary.velocity_magnitude_ms, velocity_magnitude(velocities));
        QCOMPARE(summary.highest_altitude_m, highest_altitude(altitudes));
    }

    void colour_starts_are_where_the_colour_changes()
    {
        // Codes 0 and 1 share a colour, as do 2 and 9; beyond the phases is phase 0.
        const QList<double> times{0, 1, 2, 3, 4, 5, 6, 7};
        const SeriesSummary summary =
            summarise_series(times, times, {}, QList<int>{0, 1, 2, 9, 3, 3});
        // Index 0 is not listed, only later changes: 2 where the colour of 0 and 1 ends, 4 where
        // phase 3 begins, 6 where the six phases run out and phase 0 takes over.
        QCOMPARE(summary.colour_starts, (QList<qsizetype>{2, 4, 6}));
        // From index 2 on the phase is 0, which has the colour of 1, so running out of phases is
        // no change here.
        const SeriesSummary ending_grey = summarise_series(times, times, {}, QList<int>{1, 1});
        QVERIFY(ending_grey.colour_starts.isEmpty());
    }

    void block_extremes_agree_with_a_scan()
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> value(-5.0, 5.0);
        QList<double> values;
        for (int i = 0; i < 1000; ++i) // rounded, so ties are common
            values.append(std::round(value(random)));
        // One NaN makes a run that holds index 613 give no result, while runs on either side of it
        // still do.
        values[613] = NaN;
        const BlockExtremes blocks(values);
        for (int trial = 0; trial < 4000; ++trial) {
            const qsizetype first = qsizetype(random() % 1000);
            // last lies from first + 1 to 1000, so a run has at least one sample and never leaves
            // the list.
            const qsizetype last = first + 1 + qsizetype(random() % (1000 - first));
            const std::optional<RunExtremes> run = blocks.extremes(values.constData(), first, last);
            qsizetype low = first;
            qsizetype high = first;
            bool finite = true;
            for (qsizetype i = first; i < last; ++i) {
                finite &= std::isfinite(values[i]);
                // Strict comparisons keep the first of equal values. With only eleven possible
                // values, -5 to 5, ties are frequent, so the blocks must settle them the same way.
                if (values[i] < values[low])
                    low = i;
                if (values[i] > values[high])
                    high = i;
            }
            QCOMPARE(run.has_value(), finite);
            if (!run)
                continue;
            QCOMPARE(run->low, low);
            QCOMPARE(run->high, high);
            QCOMPARE(run->low_value, values[low]);
            QCOMPARE(run->high_value, values[high]);
        }
    }

    void summarised_thinning_keeps_the_same_samples_data() { add_shapes(); }
    void summarised_thinning_keeps_the_same_samples()
    {
        QFETCH(int, shape);
        QFETCH(double, window_start_share);
        QFETCH(double, window_end_share);
        const GraphFlight flight = shaped_flight(Shape(shape));
        const SeriesSummary summary =
            summarise_series(flight.times, flight.altitudes, flight.velocities, flight.phases);
        QVERIFY(summary.times_sorted);
        const GraphFrame frame =
            frame_of(flight, TimeWindow{120.0 * window_start_share, 120.0 * window_end_share});

        const LineSamples expected = line_samples(frame, series_of(flight, nullptr), true);
        // Without this the rows could pass on lines that were never thinned, where there is no
        // choice of samples to compare.
        QVERIFY(expected.reduced);
        const GraphSeries summarised = series_of(flight, &summary);
        const LineSamples both = line_samples(frame, summarised, true);
        QCOMPARE(both.visible, expected.visible);
        QCOMPARE(both.altitude, expected.altitude);
        QCOMPARE(both.velocity, expected.velocity);
        QCOMPARE(line_samples(frame, summarised, true, LinePart::Altitude).altitude,
                 expected.altitude);
        QCOMPARE(line_samples(frame, summarised, true, LinePart::Velocity).velocity,
                 expected.velocity);
    }

    void arc_lengths_are_those_of_the_walk_sample_by_sample_data() { add_shapes(); }
    void arc_lengths_are_those_of_the_walk_sample_by_sample()
    {
        QFETCH(int, shape);
        QFETCH(double, window_start_share);
        QFETCH(double, window_end_share);
        const GraphFlight flight = shaped_flight(Shape(shape));
        const GraphFrame frame =
            frame_of(flight, TimeWindow{120.0 * window_start_share, 120.0 * window_end_share});
        const GraphSeries sorted = series_of(flight, nullptr);
        const LineSamples samples = line_samples(frame, sorted, true);
        // Told the times are unsorted, the walk visits and tests every sample on its own.
        GraphSeries walked = sorted;
        // Only the copy changes, and both walks get the same kept samples, so the flag is the sole
        // difference.
        walked.times_sorted = false;
        const QList<double> expected = velocity_arc_lengths(frame, walked, samples.velocity);
        QCOMPARE(expected.size(), samples.velocity.size());
        // Floating-point sums depend on the order and grouping of their terms, so a shortcut that
        // adds the steps up differently can show here even if its lengths are nearly equal.
        QVERIFY(same_bits(velocity_arc_lengths(frame, sorted, samples.velocity), expected));
    }

    void pictures_are_the_same_with_the_summary_data() { add_shapes(); }
    void pictures_are_the_same_with_the_summary()
    {
        QFETCH(int, shape);
        QFETCH(double, window_start_share);
        QFETCH(double, window_end_share);
        const GraphFlight flight = shaped_flight(Shape(shape));
        const SeriesSummary summary =
            summarise_series(flight.times, flight.altitudes, flight.velocities, flight.phases);
        const GraphFrame frame =
            frame_of(flight, TimeWindow{120.0 * window_start_share, 120.0 * window_end_share});
        QImage expected(WIDTH, HEIGHT, QImage::Format_RGB32);
        QImage actual(WIDTH, HEIGHT, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is read. A new QImage has
            // undefined pixels, so the comparison also relies on the painting covering the whole
            // area.
            QPainter painter(&expected);
            paint_static_graph(painter, frame, series_of(flight, nullptr), LineDetail::Automatic);
        }
        {
            QPainter painter(&actual);
            paint_static_graph(painter, frame, series_of(flight, &summary), LineDetail::Automatic);
        }
        QVERIFY(actual == expected);
    }

    // The widget's picture of a flight and a comparison, against the same picture drawn from
    // the lists alone.
    void comparison_picture_is_the_same_with_the_summaries_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("with_velocities");
        QTest::newRow("noisy") << int(Shape::Noisy) << true;
        QTest::newRow("gaps") << int(Shape::Gaps) << true;
        QTest::newRow("no velocities") << int(Shape::Clean) << false;
        QTest::newRow("velocities short") << int(Shape::VelocitiesShort) << true;
    }
    void comparison_picture_is_the_same_with_the_summaries()
    {
        QFETCH(int, shape);
        QFETCH(bool, with_velocities);
        // Only the comparison takes on the row's shape; the main flight is noisy in each row.
        const GraphFlight flight = shaped_flight(Shape::Noisy);
        GraphFlight second = tavorin::test::make_graph_flight(LONG_FLIGHT + 3331, 131.0, 0.5, 19);
        // Made with the comparison's own count of 203,331, so the altitudes match its times one
        // for one; the velocities may be short or absent, as the row asks.
        const GraphFlight shaped = shaped_flight(Shape(shape), second.times.size());
        second.altitudes = shaped.altitudes; // on the longer clock
        second.velocities = with_velocities ? shaped.velocities : QList<double>();

        GraphWidgetState state;
        state.set_samples(flight.times, flight.altitudes, flight.velocities, flight.phases);
        tavorin::ComparisonFlight compared;
        compared.name = QStringLiteral("sim");
        compared.time_s = second.times;
        compared.altitude_m = second.altitudes;
        compared.velocity_ms = second.velocities;
        compared.lift_off_time_s = 6.25;
        QVERIFY(state.add_overlay(compared));
        const GraphFrame frame = state.frame(QSize(WIDTH, HEIGHT)).value();
        // The same frame goes into the widget's picture and the one drawn by hand below, so a
        // difference cannot come from the scales or the window.
        state.refresh_static_picture(frame, 1.0, QFont());

        QImage expected(WIDTH, HEIGHT, QImage::Format_RGB32);
        {
            QPainter painter(&expected);
            painter.setFont(QFont());
            const GraphSeries shown{state.times,  state.altitudes,    state.velocities,
                                    state.phases, state.times_sorted, nullptr};
            paint_static_graph(painter, frame, shown, LineDetail::Automatic);
            // A copy, so the state's comparison keeps its summary; the copy's own times_sorted is
            // left as it is.
            OverlaySeries unsummarised = state.comparisons.shown().first().series;
            unsummarised.summary.times_sorted = false; // the blocks are not read
            // Graph, comparison, legend: where they overlap the later covers the earlier, so the
            // order has to match that of the widget's picture.
            paint_overlay(painter, frame, unsummarised);
            paint_overlay_legend(painter, frame, state.flight_name,
                                 {LegendEntry{unsummarised.name, state.legend_difference}});
        }
        QVERIFY(state.static_picture == expected);
    }

    void shifted_comparison_keeps_its_summary_true()
    {
        const GraphFlight second = tavorin::test::make_graph_flight(5000, 100.0, 0.5, 2);
        const OverlaySeries unmoved = aligned_overlay(
            "sim", second.times, second.altitudes, second.velocities, std::nullopt, std::nullopt);
        const OverlaySeries moved = shifted_overlay(unmoved, 3.75);
        const SeriesSummary fresh =
            summarise_series(moved.times, moved.altitudes, moved.velocities, {});
        QCOMPARE(moved.times.first(), second.times.first() + 3.75);
        QCOMPARE(moved.summary.times_sorted, fresh.times_sorted);
        QCOMPARE(moved.summary.time_range->start_t, fresh.time_range->start_t);
        QCOMPARE(moved.summary.time_range->end_t, fresh.time_range->end_t);
        QCOMPARE(moved.summary.altitude_max_m, fresh.altitude_max_m);
        QCOMPARE(moved.apogee_m, fresh.highest_altitude_m);
        // Rounding may make ties of times that were out of order: blocks are made then.
        QList<double> falling_times;
        QList<double> altitudes;
        for (int i = 0; i < 5000; ++i) {
            falling_times.append((5000 - i) * 1e-20); // below half a unit in the last place of 1
            altitudes.append(i % 7);
        }
        // The times fall from 5e-17 to 1e-20, and half a unit in the last place of 1 is about
        // 1.1e-16, so adding 1.0 turns each into exactly 1.0. A list out of order becomes one of
        // 5000 equal times, which counts as sorted.
        const OverlaySeries tied = shifted_overlay(
            aligned_overlay("sim", falling_times, altitudes, {}, std::nullopt, std::nullopt), 1.0);
        QVERIFY(tied.times_sorted);
        const GraphFrame frame = make_frame(QSize(WIDTH, HEIGHT), {1.0, 2.0}, 7.0, 1.0).value();
        GraphSeries unsummarised = tied.series();
        unsummarised.summary = nullptr;
        const LineSamples expected = line_samples(frame, unsummarised, true);
        QVERIFY(expected.reduced);
        QCOMPARE(line_samples(frame, tied.series(), true).altitude, expected.altitude);
    }
};

// Drawing text with QPainter and QFont needs a GUI application object, which QTEST_MAIN creates.
QTEST_MAIN(TestSeriesSummary)
#include "test_series_summary.moc"
