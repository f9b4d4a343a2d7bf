/*
 * Checks the arithmetic behind the graph, from sample times and values to pixels and labels. The
 * first tests cover the time range, the scales and the window that a frame is built from. The next
 * ones take a frame and check how it maps times, heights and velocities to pixels, where its grid
 * lines fall and what its axis labels say. The rest cover the tooltip's place, the clipping of
 * line segments and the colour of each phase. Apart from one plain test for an empty window, each
 * check is a table of worked numbers and a function that runs once per row.
 */
#include "views/graph/graph_labels.h"
#include "views/graph/graph_mapping.h"
#include "views/graph/graph_style.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace tavorin::graph;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

GraphFrame frame_of(QSize size, TimeWindow window, double altitude_max_m = 1.0,
                    double velocity_magnitude_ms = 1.0)
{
    const std::optional<GraphFrame> frame =
        make_frame(size, window, altitude_max_m, velocity_magnitude_ms);
    // QFAIL cannot be used here, since it returns without a value; qFatal stops the program
    // instead, so a test never reads an empty frame.
    if (!frame)
        qFatal("test frame without plot area");
    return *frame;
}

} // namespace

// Makes the type known to Qt's meta-type system, so it can be a column in the table for whole
// pixels.
Q_DECLARE_METATYPE(std::optional<int>)

class TestGraphMapping : public QObject {
    Q_OBJECT

private slots:
    void full_range_is_smallest_and_largest_finite_time_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("start_t");
        QTest::addColumn<double>("end_t");

        QTest::newRow("empty") << QList<double>{} << false << 0.0 << 0.0;
        // A single time gives a range of length zero, which is the case drawing_window has to
        // widen.
        QTest::newRow("one") << QList<double>{2.5} << true << 2.5 << 2.5;
        // The times need not be sorted; taking the first and last would give 3 and 2.
        QTest::newRow("not first and last") << QList<double>{3, 1, 7, 2} << true << 1.0 << 7.0;
        QTest::newRow("negative") << QList<double>{-4, 0, -9} << true << -9.0 << 0.0;
        QTest::newRow("not finite left out")
            << QList<double>{NaN, 5, INF, 1, -INF} << true << 1.0 << 5.0;
        QTest::newRow("none finite") << QList<double>{NaN, INF} << false << 0.0 << 0.0;
    }
    void full_range_is_smallest_and_largest_finite_time()
    {
        QFETCH(QList<double>, times);
        QFETCH(bool, present);
        QFETCH(double, start_t);
        QFETCH(double, end_t);
        const std::optional<TimeWindow> range = full_time_range(times);
        QCOMPARE(range.has_value(), present);
        if (present) {
            QCOMPARE(range->start_t, start_t);
            QCOMPARE(range->end_t, end_t);
        }
    }

    void scales_take_all_finite_values_at_least_one_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("altitude_max");
        QTest::addColumn<double>("velocity_magnitude");

        QTest::newRow("empty") << QList<double>{} << 1.0 << 1.0;
        QTest::newRow("small") << QList<double>{0.2, 0.9, -0.5} << 1.0 << 1.0;
        QTest::newRow("large") << QList<double>{12, 250.5, 3} << 250.5 << 250.5;
        // The altitude scale looks at the signed maximum, 20, while the velocity scale takes the
        // largest absolute value, 80.
        QTest::newRow("negative dominates magnitude") << QList<double>{-80, 20} << 20.0 << 80.0;
        // The largest altitude is -3, so the lower limit of 1 applies, which keeps the scale
        // usable as a divisor.
        QTest::newRow("all negative") << QList<double>{-3, -7} << 1.0 << 7.0;
        QTest::newRow("not finite left out") << QList<double>{NaN, 4, INF, -INF} << 4.0 << 4.0;
    }
    void scales_take_all_finite_values_at_least_one()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, altitude_max);
        QFETCH(double, velocity_magnitude);
        QCOMPARE(altitude_maximum(values), altitude_max);
        // Qualified because QFETCH has declared a local variable of the same name, which hides the
        // function.
        QCOMPARE(tavorin::graph::velocity_magnitude(values), velocity_magnitude);
    }

    void drawing_window_falls_back_and_widens_data()
    {
        QTest::addColumn<bool>("has_view");
        QTest::addColumn<bool>("has_full");
        QTest::addColumn<double>("start_t");
        QTest::addColumn<double>("end_t");

        // View [2, 4], full [0, 10] where present.
        QTest::newRow("view") << true << true << 2.0 << 4.0;
        QTest::newRow("full without view") << false << true << 0.0 << 10.0;
        // With neither window there is still one to draw in, from 0 to 1 s.
        QTest::newRow("neither") << false << false << 0.0 << 1.0;
    }
    void drawing_window_falls_back_and_widens()
    {
        QFETCH(bool, has_view);
        QFETCH(bool, has_full);
        QFETCH(double, start_t);
        QFETCH(double, end_t);
        const std::optional<TimeWindow> view =
            has_view ? std::optional(TimeWindow{2, 4}) : std::nullopt;
        const std::optional<TimeWindow> full =
            has_full ? std::optional(TimeWindow{0, 10}) : std::nullopt;
        const TimeWindow window = drawing_window(view, full);
        QCOMPARE(window.start_t, start_t);
        QCOMPARE(window.end_t, end_t);
    }

    void empty_window_is_one_second_long()
    {
        // A window of length zero would leave the time mapping nothing to divide by, so the end
        // moves to start + 1: 7.5 becomes 8.5. This holds even when the full range is just as
        // short, as it is for a single sample.
        const TimeWindow window = drawing_window(TimeWindow{7.5, 7.5}, TimeWindow{7.5, 7.5});
        QCOMPARE(window.start_t, 7.5);
        QCOMPARE(window.end_t, 8.5);
    }

    void plot_area_needs_a_pixel_each_way_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("has_plot");
        QTest::addColumn<int>("plot_w");
        QTest::addColumn<int>("plot_h");

        QTest::newRow("usual") << QSize(1600, 900) << true << 1470 << 820;
        // The margins take 130 pixels across and 80 down, so 131 by 81 leaves exactly one pixel
        // each way. One less in either direction gives no frame at all.
        QTest::newRow("smallest") << QSize(131, 81) << true << 1 << 1;
        QTest::newRow("too narrow") << QSize(130, 300) << false << 0 << 0;
        QTest::newRow("too low") << QSize(300, 80) << false << 0 << 0;
        QTest::newRow("nothing") << QSize(0, 0) << false << 0 << 0;
    }
    void plot_area_needs_a_pixel_each_way()
    {
        QFETCH(QSize, size);
        QFETCH(bool, has_plot);
        QFETCH(int, plot_w);
        QFETCH(int, plot_h);
        const std::optional<GraphFrame> frame = make_frame(size, TimeWindow{0, 1}, 1, 1);
        QCOMPARE(frame.has_value(), has_plot);
        if (has_plot) {
            QCOMPARE(frame->plot_w(), plot_w);
            QCOMPARE(frame->plot_h(), plot_h);
        }
    }

    void mappings_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("alt_y");
        QTest::addColumn<double>("vel_y");

        // 400 x 300: plot 270 x 220 at (60, 40); window [10, 20] s; A = 50 m; M = 25 m/s.
        QTest::newRow("window start") << 10.0 << 60.0 << 216.0 << 106.0;
        // Values outside the window or the scales are not clamped: 0 s lies a whole window length
        // before the start, so it maps 270 pixels left of the plot.
        QTest::newRow("zero") << 0.0 << 60 - 270.0 << 260.0 << 150.0;
        QTest::newRow("window end") << 20.0 << 330.0 << 260.0 - 20.0 / 50 * 220 << 150.0 - 88.0;
        QTest::newRow("a fifth in")
            << 12.0 << 114.0 << 260.0 - 12.0 / 50 * 220 << 150.0 - 12.0 / 50 * 220;
        QTest::newRow("scale tops") << 25.0 << 60 + 1.5 * 270 << 260.0 - 0.5 * 220 << 40.0;
        QTest::newRow("altitude maximum") << 50.0 << 60 + 4.0 * 270 << 40.0 << -70.0;
        QTest::newRow("negative") << -25.0 << 60 - 3.5 * 270 << 260.0 + 0.5 * 220 << 260.0;
        // The velocity is written from the plot's bottom, where -25 lies: 10.5 + 25 = 35.5 of the
        // full span of 50.
        QTest::newRow("fraction") << 10.5 << 60 + 0.05 * 270 << 260.0 - 10.5 / 50 * 220
                                  << 260 - 35.5 / 50 * 220;
    }
    void mappings()
    {
        QFETCH(double, value);
        QFETCH(double, x);
        QFETCH(double, alt_y);
        QFETCH(double, vel_y);
        const GraphFrame frame = frame_of(QSize(400, 300), TimeWindow{10, 20}, 50, 25);
        QCOMPARE(frame.time_to_x(value), x);
        QCOMPARE(frame.alt_to_y(value), alt_y);
        QCOMPARE(frame.vel_to_y(value), vel_y);
    }

    void grid_heights_are_truncated_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("grid_y");

        QTest::newRow("h 220") << 300 << QList<int>{260, 216, 172, 128, 84, 40};
        // h = 221: 261 - 44.2 k gives 216.8, 172.6, 128.4, 84.2.
        QTest::newRow("h 221") << 301 << QList<int>{261, 216, 172, 128, 84, 40};
        // h = 3: 43 - 0.6 k gives 42.4, 41.8, 41.2, 40.6.
        QTest::newRow("h 3") << 83 << QList<int>{43, 42, 41, 41, 40, 40};
    }
    void grid_heights_are_truncated()
    {
        QFETCH(int, height);
        QFETCH(QList<int>, grid_y);
        const GraphFrame frame = frame_of(QSize(400, height), TimeWindow{0, 1});
        QList<int> actual;
        for (int k = 0; k < GRID_LINES; ++k)
            actual.append(frame.grid_y(k));
        QCOMPARE(actual, grid_y);
    }

    void whole_pixels_truncate_toward_zero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<std::optional<int>>("pixel");

        QTest::newRow("fraction") << 160.8 << std::optional<int>(160);
        // Truncation goes toward zero, so -3.7 gives -3; rounding down would give -4.
        QTest::newRow("negative fraction") << -3.7 << std::optional<int>(-3);
        QTest::newRow("whole") << 42.0 << std::optional<int>(42);
        // Converting a NaN, an infinity or a number beyond int's range to int is undefined in C++,
        // so such values give no pixel at all.
        QTest::newRow("nan") << NaN << std::optional<int>();
        QTest::newRow("infinite") << INF << std::optional<int>();
        QTest::newRow("too large") << 1e12 << std::optional<int>();
    }
    void whole_pixels_truncate_toward_zero()
    {
        QFETCH(double, value);
        QFETCH(std::optional<int>, pixel);
        QCOMPARE(whole_pixel(value), pixel);
    }

    void labels_data()
    {
        QTest::addColumn<double>("altitude_max");
        QTest::addColumn<double>("velocity_magnitude");
        QTest::addColumn<double>("start_t");
        QTest::addColumn<double>("end_t");
        QTest::addColumn<QStringList>("altitudes");
        QTest::addColumn<QStringList>("velocities");
        QTest::addColumn<QStringList>("times");

        // Rounded from the binary value, ties to even, -0 signed: 0.6 rounds up, 0.4 down,
        // -0.2 gives "-0", 2.5 gives "2". Ticks that one decimal would not tell apart get two.
        QTest::newRow("unit scales")
            << 1.0 << 1.0 << 0.0 << 6.0 << QStringList{"0 m", "0 m", "0 m", "1 m", "1 m", "1 m"}
            << QStringList{"-1", "-1", "-0", "0", "1", "1"}
            << QStringList{"0.0s", "1.0s", "2.0s", "3.0s", "4.0s", "5.0s", "6.0s"};
        // This is the window drawing_window makes for a lone sample at 2.5 s. The ticks are a
        // sixth of a second apart, 2.667 and 2.833 among them, and one decimal still tells them
        // apart.
        QTest::newRow("one second after a single sample")
            << 1.0 << 1.0 << 2.5 << 3.5 << QStringList{"0 m", "0 m", "0 m", "1 m", "1 m", "1 m"}
            << QStringList{"-1", "-1", "-0", "0", "1", "1"}
            << QStringList{"2.5s", "2.7s", "2.8s", "3.0s", "3.2s", "3.3s", "3.5s"};
        // Altitude labels step by 1234 / 5 = 246.8, velocity labels by 2 * 187 / 5 = 74.8 from
        // -187 up, and time labels by 120 / 6 = 20 s.
        QTest::newRow("flight") << 1234.0 << 187.0 << 0.0 << 120.0
                                << QStringList{"0 m", "247 m", "494 m", "740 m", "987 m", "1234 m"}
                                << QStringList{"-187", "-112", "-37", "37", "112", "187"}
                                << QStringList{"0.0s",  "20.0s",  "40.0s", "60.0s",
                                               "80.0s", "100.0s", "120.0s"};
        // The steps are 2.5 m and 1 m/s, so many labels are exact halves: 7.5 goes up to 8 but
        // 12.5 down to 12, and -0.5 becomes -0.
        QTest::newRow("even ties")
            << 12.5 << 2.5 << -0.25 << 0.35
            << QStringList{"0 m", "2 m", "5 m", "8 m", "10 m", "12 m"}
            << QStringList{"-2", "-2", "-0", "0", "2", "2"}
            << QStringList{"-0.25s", "-0.15s", "-0.05s", "0.05s", "0.15s", "0.25s", "0.35s"};
        // At one decimal these ticks read apart, so one decimal it stays: 0.25 and 1.25 are
        // ties to even, 0.45 and 1.45 lie just below their halves.
        QTest::newRow("even ties on the time axis")
            << 1.0 << 1.0 << 0.25 << 1.45 << QStringList{"0 m", "0 m", "0 m", "1 m", "1 m", "1 m"}
            << QStringList{"-1", "-1", "-0", "0", "1", "1"}
            << QStringList{"0.2s", "0.4s", "0.6s", "0.8s", "1.0s", "1.2s", "1.4s"};
        // 58 samples at 200 Hz: one decimal would read "0.0s 0.0s 0.1s 0.1s ...".
        QTest::newRow("short flight")
            << 1.0 << 1.0 << 0.0 << 0.285 << QStringList{"0 m", "0 m", "0 m", "1 m", "1 m", "1 m"}
            << QStringList{"-1", "-1", "-0", "0", "1", "1"}
            << QStringList{"0.00s", "0.05s", "0.09s", "0.14s", "0.19s", "0.24s", "0.28s"};
        // The ticks are 0.0002 s apart. With three decimals the first three would all read 0.000s,
        // so four are needed.
        QTest::newRow("deep zoom")
            << 1.0 << 1.0 << 0.0 << 0.0012 << QStringList{"0 m", "0 m", "0 m", "1 m", "1 m", "1 m"}
            << QStringList{"-1", "-1", "-0", "0", "1", "1"}
            << QStringList{"0.0000s", "0.0002s", "0.0004s", "0.0006s",
                           "0.0008s", "0.0010s", "0.0012s"};
    }
    void labels()
    {
        QFETCH(double, altitude_max);
        QFETCH(double, velocity_magnitude);
        QFETCH(double, start_t);
        QFETCH(double, end_t);
        QFETCH(QStringList, altitudes);
        QFETCH(QStringList, velocities);
        QFETCH(QStringList, times);
        const GraphFrame frame =
            frame_of(QSize(400, 300), TimeWindow{start_t, end_t}, altitude_max, velocity_magnitude);
        QStringList actual_altitudes;
        QStringList actual_velocities;
        // Altitude and velocity share the grid lines, so line k carries a label from each.
        for (int k = 0; k < GRID_LINES; ++k) {
            actual_altitudes.append(altitude_label(frame, k));
            actual_velocities.append(velocity_label(frame, k));
        }
        QStringList actual_times;
        for (int j = 0; j < TIME_TICKS; ++j)
            actual_times.append(time_label(frame, j));
        QCOMPARE(actual_altitudes, altitudes);
        QCOMPARE(actual_velocities, velocities);
        QCOMPARE(actual_times, times);
    }

    void tooltip_box_stays_inside_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("marker");
        QTest::addColumn<QRectF>("box");

        // Unhindered, the box starts 12 pixels right of the marker and 74 above it: 150.25 - 74 =
        // 76.25. With its height of 70 it ends 4 pixels above the marker.
        QTest::newRow("free") << QSize(400, 300) << QPointF(100.5, 150.25)
                              << QRectF(112.5, 76.25, 160, 70);
        // 330 + 12 + 160 = 502 would pass the limit of 390, which is 10 pixels short of the
        // widget's edge, so the left side moves to 390 - 160 = 230.
        QTest::newRow("right border")
            << QSize(400, 300) << QPointF(330, 150) << QRectF(230, 76, 160, 70);
        QTest::newRow("top border")
            << QSize(400, 300) << QPointF(100, 40) << QRectF(112, 10, 160, 70);
        // The marker is below the widget itself; the box still ends 10 pixels above the bottom:
        // 300 - 10 - 70 = 220.
        QTest::newRow("bottom border")
            << QSize(400, 300) << QPointF(100, 400) << QRectF(112, 220, 160, 70);
        QTest::newRow("left margin")
            << QSize(400, 300) << QPointF(-50, 150) << QRectF(10, 76, 160, 70);
        QTest::newRow("top right corner")
            << QSize(400, 300) << QPointF(390, 20) << QRectF(230, 10, 160, 70);
        // Narrower and lower than the box: the left and the bottom rule win.
        QTest::newRow("tiny widget") << QSize(131, 81) << QPointF(60, 41) << QRectF(10, 1, 160, 70);
    }
    void tooltip_box_stays_inside()
    {
        QFETCH(QSize, size);
        QFETCH(QPointF, marker);
        QFETCH(QRectF, box);
        // In the tiny widget the right limit would ask for 131 - 10 - 160 = -39 and the top limit
        // for 10. The expected 10 and 1 show that the left and bottom limits override them.
        QCOMPARE(tooltip_box(marker, size), box);
    }

    void segments_are_clipped_to_bounds_data()
    {
        QTest::addColumn<QLineF>("segment");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QLineF>("clipped");

        QTest::newRow("inside") << QLineF(10, 10, 50, 60) << true << QLineF(10, 10, 50, 60);
        // Only the part beyond the bounds is cut: the end at 1e9 comes back to 100, and x stays
        // 50.
        QTest::newRow("far below") << QLineF(50, 50, 50, 1e9) << true << QLineF(50, 50, 50, 100);
        // Both ends lie outside, yet the part between them crosses the bounds and is kept.
        QTest::newRow("across") << QLineF(-100, 50, 200, 50) << true << QLineF(0, 50, 100, 50);
        QTest::newRow("outside") << QLineF(-10, -10, -5, 200) << false << QLineF();
        QTest::newRow("not finite") << QLineF(10, 10, NaN, 20) << false << QLineF();
    }
    void segments_are_clipped_to_bounds()
    {
        QFETCH(QLineF, segment);
        QFETCH(bool, kept);
        QFETCH(QLineF, clipped);
        const std::optional<QLineF> result = clip_segment(segment, QRectF(0, 0, 100, 100));
        QCOMPARE(result.has_value(), kept);
        if (kept)
            QCOMPARE(*result, clipped);
    }

    void phase_colours_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("colour");

        QTest::newRow("unknown") << 0 << "#6b7280";
        QTest::newRow("ground") << 1 << "#6b7280";
        QTest::newRow("powered flight") << 2 << "#3b82f6";
        QTest::newRow("coasting") << 3 << "#22c55e";
        QTest::newRow("apogee") << 4 << "#eab308";
        QTest::newRow("drogue descent") << 5 << "#f97316";
        QTest::newRow("main descent") << 6 << "#ef4444";
        QTest::newRow("landed") << 7 << "#a855f7";
        // Codes without a colour of their own, above or below the known ones, get the colour of
        // code 2.
        QTest::newRow("nine") << 9 << "#3b82f6";
        QTest::newRow("negative") << -1 << "#3b82f6";
    }
    void phase_colours()
    {
        QFETCH(int, phase);
        QFETCH(QString, colour);
        // QColor::name() gives #rrggbb without alpha, so only the colour itself is compared.
        QCOMPARE(QColor(phase_rgb(phase)).name(), colour);
    }
};

QTEST_APPLESS_MAIN(TestGraphMapping)
#include "test_graph_mapping.moc"
