/*
 * Checks how a wheel step zooms the graph's time window. The first tests pin the two inputs of a
 * step, the factor taken from the wheel's sign and the cursor's place in the plot as a ratio from
 * 0 to 1; the next ones check zoomed_window, which combines them. The last two feed each window
 * back in as the current one, to see that repeated steps settle at a limit. The tests share no
 * state and need no order.
 */
#include "views/graph/graph_zoom.h"

#include <QtTest>

using namespace tavorin::graph;

class TestGraphZoom : public QObject {
    Q_OBJECT

private slots:
    void factor_depends_only_on_the_sign_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("factor");

        QTest::newRow("one notch in") << 120 << 0.8;
        QTest::newRow("fine step in") << 1 << 0.8;
        QTest::newRow("several notches in") << 720 << 0.8;
        QTest::newRow("one notch out") << -120 << 1.25;
        QTest::newRow("fine step out") << -3 << 1.25;
    }
    // 0.8 and 1.25 are reciprocals, so a step in and a step out cancel in span unless a limit cuts
    // in. A delta of 1 counts as much as one of 720.
    void factor_depends_only_on_the_sign()
    {
        QFETCH(int, delta);
        QFETCH(double, factor);
        QCOMPARE(zoom_factor(delta), std::optional<double>(factor));
    }

    // A delta of 0 has no sign, so the result is an empty optional rather than a factor of 1.
    void horizontal_wheel_has_no_factor() { QCOMPARE(zoom_factor(0), std::optional<double>()); }

    void cursor_ratio_clamps_in_the_margins_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("ratio");

        // 400 wide: plot from 60 to 330.
        QTest::newRow("left edge") << 60.0 << 400 << 0.0;
        QTest::newRow("left margin") << 12.0 << 400 << 0.0;
        QTest::newRow("middle") << 195.0 << 400 << 0.5;
        QTest::newRow("fraction") << 87.0 << 400 << 0.1;
        QTest::newRow("subpixel") << 60.27 << 400 << 0.001;
        QTest::newRow("right edge") << 330.0 << 400 << 1.0;
        QTest::newRow("right margin") << 380.0 << 400 << 1.0;
        // No plot area: the width counts as 1.
        QTest::newRow("narrow") << 60.5 << 100 << 0.5;
    }
    void cursor_ratio_clamps_in_the_margins()
    {
        QFETCH(double, x);
        QFETCH(int, width);
        QFETCH(double, ratio);
        QCOMPARE(cursor_ratio(x, width), ratio);
    }

    // A step multiplies the span by the factor, limits it, centres it on the time under the cursor
    // and last shifts it into the full range. For "in off centre", x = 87 gives r = 0.1, so the
    // centre is 40 + 0.1 * 20 = 42 s; the span of 20 * 0.8 = 16 s then gives 34 to 50 s.
    void one_step_data()
    {
        QTest::addColumn<double>("current_start");
        QTest::addColumn<double>("current_end");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("start_t");
        QTest::addColumn<double>("end_t");

        // Full range [0, 100] s; 400 wide, so x = 60 + 270 r.
        QTest::newRow("in at the middle") << 0.0 << 100.0 << 120 << 195.0 << 10.0 << 90.0;
        QTest::newRow("in at a quarter: centre moves under the cursor")
            << 0.0 << 100.0 << 120 << 127.5 << 0.0 << 80.0;
        QTest::newRow("in inside a window") << 40.0 << 60.0 << 120 << 195.0 << 42.0 << 58.0;
        QTest::newRow("in off centre") << 40.0 << 60.0 << 120 << 87.0 << 34.0 << 50.0;
        QTest::newRow("out") << 40.0 << 60.0 << -120 << 195.0 << 37.5 << 62.5;
        QTest::newRow("out beyond the full range") << 10.0 << 90.0 << -120 << 195.0 << 0.0 << 100.0;
        QTest::newRow("out shifted later") << 0.0 << 20.0 << -120 << 195.0 << 0.0 << 25.0;
        // The centre is 100 s and the span 25 s, so 87.5 to 112.5 s is moved back by 12.5 s with
        // its span kept.
        QTest::newRow("out shifted earlier") << 80.0 << 100.0 << -120 << 330.0 << 75.0 << 100.0;
        // Left margin: r = 0 centres on the window start, then the window shifts into range.
        QTest::newRow("left margin") << 0.0 << 100.0 << 120 << 5.0 << 0.0 << 80.0;
        QTest::newRow("left margin inside") << 50.0 << 70.0 << 120 << 5.0 << 42.0 << 58.0;
        QTest::newRow("right margin") << 0.0 << 100.0 << 120 << 399.0 << 20.0 << 100.0;
        QTest::newRow("right margin inside") << 50.0 << 70.0 << 120 << 399.0 << 62.0 << 78.0;
        // Smallest span F / 200 = 0.5 s: raised to it, then only re-centred.
        QTest::newRow("raised to smallest span") << 50.0 << 50.6 << 120 << 195.0 << 50.05 << 50.55;
        QTest::newRow("smallest span re-centres") << 50.0 << 50.5 << 120 << 330.0 << 50.25 << 50.75;
        QTest::newRow("smallest span at the end") << 99.5 << 100.0 << 120 << 330.0 << 99.5 << 100.0;
    }
    void one_step()
    {
        QFETCH(double, current_start);
        QFETCH(double, current_end);
        QFETCH(int, delta);
        QFETCH(double, x);
        QFETCH(double, start_t);
        QFETCH(double, end_t);
        const std::optional<TimeWindow> window =
            zoomed_window({current_start, current_end}, {0, 100}, delta, x, 400);
        QVERIFY(window.has_value());
        QCOMPARE(window->start_t, start_t);
        QCOMPARE(window->end_t, end_t);
    }

    void ignored_steps_data()
    {
        QTest::addColumn<double>("current_start");
        QTest::addColumn<double>("current_end");
        QTest::addColumn<double>("full_end");
        QTest::addColumn<int>("delta");

        QTest::newRow("horizontal wheel") << 0.0 << 100.0 << 100.0 << 0;
        QTest::newRow("equal times") << 5.0 << 5.0 << 5.0 << 120;
        QTest::newRow("reversed window") << 6.0 << 5.0 << 100.0 << -120;
        QTest::newRow("full range overflows") << 0.0 << 100.0 << 1.7e308 << 120;
    }
    void ignored_steps()
    {
        QFETCH(double, current_start);
        QFETCH(double, current_end);
        QFETCH(double, full_end);
        QFETCH(int, delta);
        // Mirrors the end for the overflowing row only: 1.7e308 + 1.7e308 is more than a double
        // holds, so the full span is infinite. The other rows start the full range where the
        // window starts, which leaves no range at all for equal times.
        const double full_start = full_end > 1e300 ? -full_end : current_start;
        QCOMPARE(
            zoomed_window({current_start, current_end}, {full_start, full_end}, delta, 195, 400)
                .has_value(),
            false);
    }

    void zooming_in_stops_at_the_smallest_span()
    {
        TimeWindow window{0, 100};
        // 0.8 to the power 24 is the first below 1 / 200, so the limit is reached well within 40
        // steps; value() throws if a step is refused.
        for (int step = 0; step < 40; ++step)
            window = zoomed_window(window, {0, 100}, 120, 150, 400).value();
        QCOMPARE(window.end_t - window.start_t, 0.5);
        QVERIFY(window.start_t >= 0 && window.end_t <= 100);
    }

    void zooming_out_stops_at_the_full_range()
    {
        TimeWindow window{30, 31};
        // From 1 s, 21 steps out pass 100 s, so the remaining ones repeat at the full range.
        for (int step = 0; step < 40; ++step)
            window = zoomed_window(window, {0, 100}, -120, 300, 400).value();
        QCOMPARE(window.start_t, 0.0);
        QCOMPARE(window.end_t, 100.0);
    }
};

QTEST_APPLESS_MAIN(TestGraphZoom)
#include "test_graph_zoom.moc"
