/*
 * Checks how a second flight is laid over the shown one and how the two are compared in text. A
 * lift-off time is found for the shown flight, the overlay is shifted to meet it, and its altitude
 * at the hovered time is interpolated for the tooltip. The tests feed these steps separately with
 * literal values, so a failure points at one step. An empty optional stands for a missing value
 * throughout, and the texts show it as a dash.
 */
#include "views/graph/graph_overlay.h"
#include "views/graph/overlay_legend.h"

#include <QtTest>
#include <limits>

using namespace tavorin::graph;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

class TestGraphOverlay : public QObject {
    Q_OBJECT

private slots:
    void the_shown_lift_off_is_the_first_powered_sample_else_the_first_above_a_metre()
    {
        const QList<double> times{0, 1, 2, 3};
        const QList<double> altitudes{0, 0.5, 3, 9};
        const QList<int> powered{1, 1, 1, 2};
        const QList<int> none;
        // The powered code first appears at index 3, so the answer is 3 s although the altitude
        // already passes one metre at 2 s. The phases win over the altitudes when they are
        // present.
        QCOMPARE(shown_lift_off_time({times, altitudes, {}, powered, true}),
                 std::optional<double>(3));
        // Without phases the altitude decides: 0.5 m at 1 s is too low, 3 m at 2 s is enough.
        QCOMPARE(shown_lift_off_time({times, altitudes, {}, none, true}), std::optional<double>(2));
        const QList<double> ground{0, 0, 0, 0};
        QCOMPARE(shown_lift_off_time({times, ground, {}, none, true}), std::optional<double>());
    }

    void overlay_is_moved_to_meet_the_shown_lift_off()
    {
        // The overlay's own lift-off is at 1 s and the shown one at 11 s, so the times move by 10
        // s. The fourth altitude has no time and must be dropped, otherwise 99 would become the
        // apogee.
        const OverlaySeries moved =
            aligned_overlay("sim", {0, 1, 2}, {0, 10, 20, 99}, {5, 6}, 1.0, 11.0);
        QCOMPARE(moved.times, (QList<double>{10, 11, 12}));
        QCOMPARE(moved.altitudes, (QList<double>{0, 10, 20}));
        // Velocities shorter than the times stay short and are not padded.
        QCOMPARE(moved.velocities, (QList<double>{5, 6}));
        QVERIFY(moved.times_sorted);
        QCOMPARE(moved.apogee_m, std::optional<double>(20));

        // One lift-off alone gives no shift, so the times stay as they were.
        const OverlaySeries unmoved = aligned_overlay("sim", {0, 1}, {0, 1}, {}, std::nullopt, 11);
        QCOMPARE(unmoved.times, (QList<double>{0, 1}));
        QVERIFY(unmoved.velocities.isEmpty());
    }

    void overlay_altitude_is_interpolated_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<std::optional<double>>("altitude");

        QTest::newRow("on a sample") << 2.0 << std::optional<double>(20);
        // A quarter of the way from 20 m at 2 s to 60 m at 3 s: 20 + 0.25 * 40 = 30.
        QTest::newRow("between") << 2.25 << std::optional<double>(30);
        QTest::newRow("first") << 0.0 << std::optional<double>(0);
        QTest::newRow("last") << 3.0 << std::optional<double>(60);
        // Both ends belong to the range, but nothing is extrapolated beyond them.
        QTest::newRow("before") << -0.1 << std::optional<double>();
        QTest::newRow("after") << 3.1 << std::optional<double>();
        QTest::newRow("not finite") << NaN << std::optional<double>();
    }
    void overlay_altitude_is_interpolated()
    {
        QFETCH(double, time);
        QFETCH(std::optional<double>, altitude);
        const OverlaySeries overlay =
            aligned_overlay("sim", {0, 1, 2, 3}, {0, 10, 20, 60}, {}, std::nullopt, std::nullopt);
        QCOMPARE(overlay_altitude_at(overlay, time), altitude);
    }

    void apogee_difference_is_signed_in_metres_and_percent_data()
    {
        QTest::addColumn<std::optional<double>>("shown");
        QTest::addColumn<std::optional<double>>("compared");
        QTest::addColumn<QString>("text");

        // 602.7 - 615.0 = -12.3, and the percentage is taken of the compared apogee: -12.3 / 615.0
        // = -2.0 %. The text uses the typographic minus sign, not a hyphen.
        QTest::newRow("lower than simulated")
            << std::optional<double>(602.7) << std::optional<double>(615.0)
            << "Δ apogee: −12.3 m (−2.0 %)";
        QTest::newRow("higher") << std::optional<double>(110.0) << std::optional<double>(100.0)
                                << "Δ apogee: +10.0 m (+10.0 %)";
        QTest::newRow("equal") << std::optional<double>(100.0) << std::optional<double>(100.0)
                               << "Δ apogee: 0.0 m (0.0 %)";
        // A share of zero is undefined, so the percentage is left out while the difference stays.
        QTest::newRow("compared on the ground")
            << std::optional<double>(5.0) << std::optional<double>(0.0) << "Δ apogee: +5.0 m";
        QTest::newRow("missing") << std::optional<double>() << std::optional<double>(1.0)
                                 << "Δ apogee: —";
    }
    void apogee_difference_is_signed_in_metres_and_percent()
    {
        QFETCH(std::optional<double>, shown);
        QFETCH(std::optional<double>, compared);
        QFETCH(QString, text);
        QCOMPARE(apogee_difference_text(shown, compared), text);
    }

    void tooltip_line_grows_the_box_upward_inside_the_widget()
    {
        HoverLook look{0, {100, 100}, QRectF(112, 26, 160, 70), QStringLiteral("T: 1.00 s")};
        add_overlay_tooltip_line(look, 12.345, QSize(400, 300));
        QCOMPARE(look.text, QStringLiteral("T: 1.00 s\nKarşılaştırma: 12.35 m"));
        // The height grows by 16 from 70 and the top rises by 16 from 26, so the bottom edge stays
        // at 96.
        QCOMPARE(look.box.height(), 86.0);
        QCOMPARE(look.box.top(), 10.0); // would have been 10 px above; moved down, not cut
        HoverLook outside{0, {100, 200}, QRectF(112, 126, 160, 70), QString()};
        add_overlay_tooltip_line(outside, std::nullopt, QSize(400, 300));
        // A missing altitude still adds its line, and the line break comes first even when the
        // text was empty.
        QCOMPARE(outside.text, QStringLiteral("\nKarşılaştırma: —"));
        QCOMPARE(outside.box.top(), 110.0);
    }
};

QTEST_GUILESS_MAIN(TestGraphOverlay)
#include "test_graph_overlay.moc"
