/*
 * Checks the two steps that lighten a line before it is drawn, on exact indices and points instead
 * of pixels. ColumnReducer thins the samples that share a pixel column and a group down to the
 * first, the lowest, the highest and the last. It can be fed sample by sample or in runs, and both
 * ways must keep the same indices. dash_polylines() cuts a line into dashes, measured along the
 * line itself or along arc lengths handed in from a longer original. Random input with fixed seeds
 * backs up the hand-made rows and repeats identically from run to run.
 */
#include "views/graph/column_reduction.h"
#include "views/graph/dashed_polyline.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <random>

using namespace tavorin::graph;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The three lists must be equally long, since the length of values bounds the loop. The reducer
// writes into the list it was built with, so kept has to outlive it.
QList<qsizetype> reduce_one_by_one(const QList<double> &columns, const QList<double> &values,
                                   const QList<int> &groups)
{
    QList<qsizetype> kept;
    ColumnReducer reducer(kept);
    for (qsizetype i = 0; i < values.size(); ++i)
        reducer.add(i, columns[i], values[i], groups[i]);
    // Needed before the list is read: which sample is the last of its run is known only once the
    // run has ended.
    reducer.finish();
    return kept;
}

// The same samples handed over in runs of one column and group.
QList<qsizetype> reduce_in_runs(const QList<double> &columns, const QList<double> &values,
                                const QList<int> &groups)
{
    QList<qsizetype> kept;
    ColumnReducer reducer(kept);
    // No step in the loop header, as first jumps to the end of the run. Columns 4, 4, 5 in one
    // group give the half-open runs [0, 2) and [2, 3). NaN equals nothing, itself included, so a
    // sample with a NaN column forms a run of its own.
    for (qsizetype first = 0; first < values.size();) {
        qsizetype last = first + 1;
        while (last < values.size() && columns[last] == columns[first] &&
               groups[last] == groups[first])
            ++last;
        // Values are fetched by their index in the full list, so the kept indices are comparable
        // with those from single samples. A run may contain NaN values; splitting at them is left
        // to the reducer.
        reducer.add_run(first, last, columns[first], groups[first],
                        [&](qsizetype i) { return values[i]; });
        first = last;
    }
    reducer.finish();
    return kept;
}

// Running length up to each point, starting at 0: (0, 0), (3, 4), (3, 10) give 0, 5, 11.
QList<double> arc_lengths_of(const QList<QPointF> &points)
{
    QList<double> arcs{0.0};
    for (qsizetype k = 1; k < points.size(); ++k)
        arcs.append(arcs.last() + QLineF(points[k - 1], points[k]).length());
    return arcs;
}

// Empty when both lists hold the same dashes, point for point within `tolerance` pixels.
QString dash_difference(const QList<QPolygonF> &actual, const QList<QPolygonF> &expected,
                        double tolerance)
{
    // The counts are compared first, here and per dash, so that the indexing below stays in range.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 dashes, expected %2").arg(actual.size()).arg(expected.size());
    for (qsizetype d = 0; d < expected.size(); ++d) {
        if (actual[d].size() != expected[d].size())
            return QStringLiteral("dash %1 has %2 points").arg(d).arg(actual[d].size());
        for (qsizetype p = 0; p < expected[d].size(); ++p) {
            if (QLineF(actual[d][p], expected[d][p]).length() > tolerance)
                return QStringLiteral("dash %1 point %2 is off").arg(d).arg(p);
        }
    }
    return {};
}

} // namespace

class TestGraphThinning : public QObject {
    Q_OBJECT

private slots:
    void reduction_keeps_first_extremes_and_last_data()
    {
        QTest::addColumn<QList<double>>("columns");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QList<qsizetype>>("kept");

        using Kept = QList<qsizetype>;
        QTest::newRow("one per column") << QList<double>{0, 1, 2, 3} << QList<double>{5, 1, 9, 3}
                                        << QList<int>{0, 0, 0, 0} << Kept{0, 1, 2, 3};
        // Keeps 5 as first, 1 as lowest, 9 as highest and 4 as last; the 3 at index 3 is dropped.
        QTest::newRow("min before max")
            << QList<double>{4, 4, 4, 4, 4} << QList<double>{5, 1, 9, 3, 4}
            << QList<int>{0, 0, 0, 0, 0} << Kept{0, 1, 2, 4};
        // The extremes come out in sample order, so the highest at index 1 precedes the lowest at
        // index 3. A fixed order would make the line double back.
        QTest::newRow("max before min")
            << QList<double>{4, 4, 4, 4, 4} << QList<double>{5, 9, 6, 1, 4}
            << QList<int>{0, 0, 0, 0, 0} << Kept{0, 1, 3, 4};
        // A sample in two roles is kept once: index 0 is both first and lowest.
        QTest::newRow("first is the minimum")
            << QList<double>{4, 4, 4, 4} << QList<double>{1, 5, 9, 3} << QList<int>{0, 0, 0, 0}
            << Kept{0, 2, 3};
        QTest::newRow("last is the maximum")
            << QList<double>{4, 4, 4, 4} << QList<double>{3, 1, 2, 8} << QList<int>{0, 0, 0, 0}
            << Kept{0, 1, 3};
        // No value lies below or above the first, so just the two ends remain.
        QTest::newRow("equal values") << QList<double>{4, 4, 4, 4} << QList<double>{3, 3, 3, 3}
                                      << QList<int>{0, 0, 0, 0} << Kept{0, 3};
        // As a single run this would keep 0, 3, 4 and 5 and lose the end of group 0 at index 2.
        // The split keeps the ends of both groups.
        QTest::newRow("group change splits a column")
            << QList<double>{4, 4, 4, 4, 4, 4} << QList<double>{5, 1, 2, 9, 0, 3}
            << QList<int>{0, 0, 0, 7, 7, 7} << Kept{0, 1, 2, 3, 4, 5};
        QTest::newRow("two columns")
            << QList<double>{4, 4, 4, 5, 5, 5} << QList<double>{2, 8, 3, 7, 1, 6}
            << QList<int>{0, 0, 0, 0, 0, 0} << Kept{0, 1, 2, 3, 4, 5};
        // In column 4 the first is also the lowest, in column 5 the last is also the highest, so
        // three of five samples stay in each. The parentheses in QList<int>(10, 0) make ten zeros;
        // braces would make a list of two numbers.
        QTest::newRow("long columns") << QList<double>{4, 4, 4, 4, 4, 5, 5, 5, 5, 5}
                                      << QList<double>{2, 8, 3, 5, 4, 7, 1, 6, 6, 9}
                                      << QList<int>(10, 0) << Kept{0, 1, 4, 5, 6, 9};
        // The NaN ends the run before it and is kept itself, so the break in the line survives
        // thinning. As one run, index 3 would have been dropped.
        QTest::newRow("not finite stands alone")
            << QList<double>{4, 4, 4, 4, 4} << QList<double>{2, 8, NaN, 3, 1}
            << QList<int>{0, 0, 0, 0, 0} << Kept{0, 1, 2, 3, 4};
        QTest::newRow("not finite column") << QList<double>{4, NaN, 4} << QList<double>{2, 8, 3}
                                           << QList<int>{0, 0, 0} << Kept{0, 1, 2};
    }
    void reduction_keeps_first_extremes_and_last()
    {
        QFETCH(QList<double>, columns);
        QFETCH(QList<double>, values);
        QFETCH(QList<int>, groups);
        QFETCH(QList<qsizetype>, kept);
        QCOMPARE(reduce_one_by_one(columns, values, groups), kept);
        QCOMPARE(reduce_in_runs(columns, values, groups), kept);
    }

    void runs_and_single_samples_agree()
    {
        std::mt19937 random(5);
        // Rounding the values drawn from this range to whole numbers makes ties common, so the two
        // ways must also agree on which of several equal extremes is kept.
        std::uniform_real_distribution<double> value(-50, 50);
        for (int round = 0; round < 100; ++round) {
            QList<double> columns;
            QList<double> values;
            QList<int> groups;
            double column = 0;
            int group = 0;
            for (int i = 0; i < 300; ++i) {
                // Columns change about once in 8 samples and groups are redrawn about once in 20,
                // so a group change often falls inside a column. A redraw may also give the same
                // group again, which must not split the run.
                if (random() % 8 == 0)
                    column += 1;
                if (random() % 20 == 0)
                    group = int(random() % 3);
                columns.append(column);
                values.append(random() % 50 == 0 ? NaN : std::round(value(random)));
                groups.append(group);
            }
            QCOMPARE(reduce_in_runs(columns, values, groups),
                     reduce_one_by_one(columns, values, groups));
        }
    }

    void dashes_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QList<double>>("arcs");
        QTest::addColumn<QList<QPolygonF>>("dashes");

        // Pen width 2: dashes of 8 pixels, gaps of 4.
        QTest::newRow("straight") << QList<QPointF>{{0, 0}, {50, 0}} << QList<double>{}
                                  << QList<QPolygonF>{
                                         QPolygonF{{0, 0}, {8, 0}}, QPolygonF{{12, 0}, {20, 0}},
                                         QPolygonF{{24, 0}, {32, 0}}, QPolygonF{{36, 0}, {44, 0}},
                                         QPolygonF{{48, 0}, {50, 0}}};
        // The first dash spends 5 pixels up to the corner and 3 after it, and keeps the corner as
        // a vertex. The gap runs from y = 3 to 7, and the line ends 3 pixels into the next dash.
        QTest::newRow("around a corner")
            << QList<QPointF>{{0, 0}, {5, 0}, {5, 10}} << QList<double>{}
            << QList<QPolygonF>{QPolygonF{{0, 0}, {5, 0}, {5, 3}}, QPolygonF{{5, 7}, {5, 10}}};
        // The line stops 2 pixels into the gap, and no empty dash is added for the rest.
        QTest::newRow("ends in a gap") << QList<QPointF>{{0, 0}, {0, 10}} << QList<double>{}
                                       << QList<QPolygonF>{QPolygonF{{0, 0}, {0, 8}}};
        QTest::newRow("pattern restarts after a break")
            << QList<QPointF>{{0, 0}, {10, 0}, {NaN, 0}, {20, 0}, {30, 0}} << QList<double>{}
            << QList<QPolygonF>{QPolygonF{{0, 0}, {8, 0}}, QPolygonF{{20, 0}, {28, 0}}};
        // 36 pixels of the original on 30: dash and gap boundaries at 5/6 of their places.
        QTest::newRow("squeezed") << QList<QPointF>{{0, 0}, {30, 0}} << QList<double>{0, 36}
                                  << QList<QPolygonF>{QPolygonF{{0, 0}, {40.0 / 6, 0}},
                                                      QPolygonF{{10, 0}, {100.0 / 6, 0}},
                                                      QPolygonF{{20, 0}, {160.0 / 6, 0}}};
        // The original is twice as long: the gaps would shrink to 2 pixels, under the caps.
        QTest::newRow("squeezed solid") << QList<QPointF>{{0, 0}, {10, 0}} << QList<double>{0, 20}
                                        << QList<QPolygonF>{QPolygonF{{0, 0}, {10, 0}}};
        // The original's pattern goes on after a solid segment: 40 of 12-pixel periods leave
        // the pattern 4 pixels into a dash, so the next 6 pixels hold 4 of dash and 2 of gap.
        QTest::newRow("pattern goes on after a solid segment")
            << QList<QPointF>{{0, 0}, {2, 1}, {8, 1}} << QList<double>{0, 484, 490}
            << QList<QPolygonF>{QPolygonF{{0, 0}, {2, 1}, {6, 1}}};
        // A vertex that only carries the line on is left out; turns and reversals stay.
        QTest::newRow("straight on")
            << QList<QPointF>{{0, 0}, {2, 1}, {4, 2}, {7, 3.5}} << QList<double>{}
            << QList<QPolygonF>{QPolygonF{{0, 0}, {7, 3.5}}};
        // Even a hundredth of a pixel off the straight line counts as a turn, so the middle point
        // stays.
        QTest::newRow("slight turn") << QList<QPointF>{{0, 0}, {3, 0}, {6, 0.01}} << QList<double>{}
                                     << QList<QPolygonF>{QPolygonF{{0, 0}, {3, 0}, {6, 0.01}}};
        // The points lie on one straight line, so a test for collinearity alone would drop the
        // turning point. The way out and back is 7 pixels, still within one dash.
        QTest::newRow("reversal") << QList<QPointF>{{0, 0}, {5, 0}, {3, 0}} << QList<double>{}
                                  << QList<QPolygonF>{QPolygonF{{0, 0}, {5, 0}, {3, 0}}};
    }
    void dashes()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QList<double>, arcs);
        QFETCH(QList<QPolygonF>, dashes);
        // The tolerance absorbs rounding in places such as 40 / 6; the number of dashes and points
        // must match exactly.
        const QString difference = dash_difference(dash_polylines(points, 2.0, arcs), dashes, 1e-9);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void own_lengths_are_the_default()
    {
        std::mt19937 random(9);
        std::uniform_real_distribution<double> step(-6, 6);
        QList<QPointF> points{{100, 100}};
        // Steps go to the right or straight up or down, with a random rise or fall, so the
        // vertices fall at irregular places in the dash pattern.
        for (int i = 0; i < 500; ++i)
            points.append(points.last() + QPointF(std::abs(step(random)), step(random)));
        const QList<QPolygonF> measured = dash_polylines(points, 2.0);
        // Guards against two nearly empty lists agreeing. Steps average about 4.6 pixels, so 500
        // of them cover some 2300, or about 190 periods of 12 pixels.
        QVERIFY(measured.size() > 100);
        // Arc lengths equal to the line's own must change nothing. The tolerance is wider than in
        // dashes() because rounding can build up over 500 summed lengths.
        const QString difference =
            dash_difference(dash_polylines(points, 2.0, arc_lengths_of(points)), measured, 1e-6);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

// Works on numbers and points alone, so no application object is created.
QTEST_APPLESS_MAIN(TestGraphThinning)
#include "test_graph_thinning.moc"
