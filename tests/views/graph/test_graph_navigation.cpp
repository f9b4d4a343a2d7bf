/*
 * Checks the arithmetic that moves the visible time window of a graph, and the two-point ruler
 * that measures on it. Expected values are worked out by hand for small windows inside a 0 to 100
 * s range. The slots share no state, so their order does not matter. Qt Test calls a slot ending
 * in _data first, then runs the slot of the same name once per row.
 */
#include "views/graph/graph_navigation.h"
#include "views/graph/graph_ruler.h"

#include <QtTest>
#include <limits>

using namespace tavorin::graph;

Q_DECLARE_METATYPE(TimeWindow)

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

class TestGraphNavigation : public QObject {
    Q_OBJECT

private slots:
    void pan_keeps_the_span_inside_the_full_range_data()
    {
        QTest::addColumn<TimeWindow>("current");
        QTest::addColumn<double>("shift");
        QTest::addColumn<TimeWindow>("expected");

        QTest::newRow("later") << TimeWindow{20, 40} << 5.0 << TimeWindow{25, 45};
        QTest::newRow("earlier") << TimeWindow{20, 40} << -5.0 << TimeWindow{15, 35};
        // Unclamped this would be 120 to 140. The span of 20 s is kept, so the window stops at 80
        // to 100 and is not cut short.
        QTest::newRow("stops at the end") << TimeWindow{70, 90} << 50.0 << TimeWindow{80, 100};
        QTest::newRow("stops at the start") << TimeWindow{5, 25} << -50.0 << TimeWindow{0, 20};
        QTest::newRow("full window stays") << TimeWindow{0, 100} << 10.0 << TimeWindow{0, 100};
    }
    void pan_keeps_the_span_inside_the_full_range()
    {
        QFETCH(TimeWindow, current);
        QFETCH(double, shift);
        QFETCH(TimeWindow, expected);
        const std::optional<TimeWindow> moved = panned_window(current, {0, 100}, shift);
        // Must come before the dereferences: a failed QVERIFY returns from the slot.
        QVERIFY(moved);
        QCOMPARE(moved->start_t, expected.start_t);
        QCOMPARE(moved->end_t, expected.end_t);
    }

    void pan_refuses_what_cannot_move()
    {
        // An empty window, a reversed one, a NaN shift and a NaN bound give no window at all, not
        // an unchanged one.
        QVERIFY(!panned_window({10, 10}, {0, 100}, 1));
        QVERIFY(!panned_window({20, 10}, {0, 100}, 1));
        QVERIFY(!panned_window({10, 20}, {0, 100}, NaN));
        QVERIFY(!panned_window({10, 20}, {NaN, 100}, 1));
    }

    void zoomed_only_when_narrower_than_the_full_range()
    {
        QVERIFY(is_zoomed({10, 20}, {0, 100}));
        QVERIFY(!is_zoomed({0, 100}, {0, 100}));
        // The span here is -10 s, which a plain subtraction would take for narrower than 100 s.
        QVERIFY(!is_zoomed({20, 10}, {0, 100}));
    }

    void a_drag_moves_the_window_against_the_pointer()
    {
        // 270 px plot over 20 s: 27 px to the right is 2 s earlier.
        QCOMPARE(drag_shift_s({20, 40}, 27, 270), -2.0);
        QCOMPARE(drag_shift_s({20, 40}, -54, 270), 4.0);
        // A plot without width yields no shift, where dividing by it would not give a finite one.
        QCOMPARE(drag_shift_s({20, 40}, 10, 0), 0.0);
    }

    void an_arrow_key_moves_a_tenth_of_the_window()
    {
        QCOMPARE(key_shift_s({20, 40}, true), 2.0);
        QCOMPARE(key_shift_s({20, 40}, false), -2.0);
    }

    void ruler_marks_a_then_b_then_starts_again()
    {
        Ruler ruler;
        QVERIFY(ruler.empty());
        ruler.mark({1, 10});
        QCOMPARE(ruler.a->time_s, 1.0);
        QVERIFY(!ruler.b);
        ruler.mark({3, 50});
        QCOMPARE(ruler.a->time_s, 1.0);
        QCOMPARE(ruler.b->time_s, 3.0);
        // With both points set, a third mark replaces A and drops B.
        ruler.mark({5, 60});
        QCOMPARE(ruler.a->time_s, 5.0);
        QVERIFY(!ruler.b);
        ruler.clear();
        QVERIFY(ruler.empty());
    }

    void ruler_text_gives_differences_and_mean_speed_data()
    {
        QTest::addColumn<double>("ta");
        QTest::addColumn<double>("ha");
        QTest::addColumn<double>("tb");
        QTest::addColumn<double>("hb");
        QTest::addColumn<QString>("text");

        QTest::newRow("climb") << 1.0 << 10.0 << 3.0 << 50.0
                               << "Δt: 2.00 s\nΔh: 40.00 m\nOrt. dikey hız: 20.00 m/s";
        // Differences are B minus A: 6 - 10 = -4 s and 120 - 100 = 20 m, so the speed is 20 / -4 =
        // -5 m/s whichever point was marked first.
        QTest::newRow("descent, B before A")
            << 10.0 << 100.0 << 6.0 << 120.0
            << "Δt: -4.00 s\nΔh: 20.00 m\nOrt. dikey hız: -5.00 m/s";
        QTest::newRow("same time")
            << 2.0 << 10.0 << 2.0 << 15.0 << "Δt: 0.00 s\nΔh: 5.00 m\nOrt. dikey hız: —";
    }
    void ruler_text_gives_differences_and_mean_speed()
    {
        QFETCH(double, ta);
        QFETCH(double, ha);
        QFETCH(double, tb);
        QFETCH(double, hb);
        QFETCH(QString, text);
        QCOMPARE(ruler_text({ta, ha}, {tb, hb}), text);
    }
};

QTEST_GUILESS_MAIN(TestGraphNavigation)
#include "test_graph_navigation.moc"
