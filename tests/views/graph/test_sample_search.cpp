/*
 * Checks the searches on a list of sample times: whether it is sorted, which samples a time window
 * shows, and which sample is nearest to a given time. count_visible and nearest_sample take a flag
 * telling whether the times are sorted, and the scan used without it must give the same answer.
 * Sorted lists are therefore run with the flag both ways, first on chosen rows and, for the
 * nearest sample, also on random lists.
 */
#include "views/graph/sample_search.h"

#include <QtTest>
#include <algorithm>
#include <limits>
#include <random>

using namespace tavorin::graph;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

} // namespace

// A QTest data column needs a type known to Qt's meta-type system; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(std::optional<qsizetype>)

class TestSampleSearch : public QObject {
    Q_OBJECT

private slots:
    void sortedness_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<bool>("sorted");

        // Sorted also means finite: the infinite end breaks no order but still gives false. Equal
        // neighbours are allowed, and an empty list counts as sorted.
        QTest::newRow("empty") << QList<double>{} << true;
        QTest::newRow("rising") << QList<double>{0, 0.005, 0.01} << true;
        QTest::newRow("equal times") << QList<double>{3, 3, 3} << true;
        QTest::newRow("one step back") << QList<double>{0, 2, 1, 3} << false;
        QTest::newRow("nan") << QList<double>{0, NaN, 2} << false;
        QTest::newRow("infinite end") << QList<double>{0, 1, INF} << false;
    }
    void sortedness()
    {
        QFETCH(QList<double>, times);
        QFETCH(bool, sorted);
        QCOMPARE(times_are_sorted(times), sorted);
    }

    void visible_samples_include_the_bounds_data()
    {
        QTest::addColumn<double>("start_t");
        QTest::addColumn<double>("end_t");
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<qsizetype>("last");

        // Times 0, 1, 2, 2, 3, 4, 5.
        QTest::newRow("all") << 0.0 << 5.0 << qsizetype(0) << qsizetype(7);
        // Ranges are half open: 1 to 3 s takes the indices 1 to 4, so last is 5.
        QTest::newRow("bounds on samples") << 1.0 << 3.0 << qsizetype(1) << qsizetype(5);
        QTest::newRow("between samples") << 1.5 << 3.5 << qsizetype(2) << qsizetype(5);
        QTest::newRow("equal times at the start") << 2.0 << 2.5 << qsizetype(2) << qsizetype(4);
        // An empty range still has a place: 0 before all the times and 7, the list's size, after
        // them.
        QTest::newRow("before all") << -3.0 << -1.0 << qsizetype(0) << qsizetype(0);
        QTest::newRow("after all") << 6.0 << 7.0 << qsizetype(7) << qsizetype(7);
        QTest::newRow("one second past a single time")
            << 5.0 << 6.0 << qsizetype(6) << qsizetype(7);
    }
    void visible_samples_include_the_bounds()
    {
        QFETCH(double, start_t);
        QFETCH(double, end_t);
        QFETCH(qsizetype, first);
        QFETCH(qsizetype, last);
        const QList<double> times{0, 1, 2, 2, 3, 4, 5};
        const IndexRange range = sorted_visible_range(times, {start_t, end_t});
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
        QCOMPARE(count_visible(times, true, {start_t, end_t}), last - first);
        QCOMPARE(count_visible(times, false, {start_t, end_t}), last - first);
    }

    void unsorted_visible_count_skips_what_is_not_finite()
    {
        const QList<double> times{5, NaN, 1, INF, 3, -INF, 3};
        // 1, 3 and 3 lie on the bounds and count; the wide window below adds 5 but neither the
        // infinities nor NaN.
        QCOMPARE(count_visible(times, false, {1, 3}), qsizetype(3));
        QCOMPARE(count_visible(times, false, {-1e300, 1e300}), qsizetype(4));
    }

    void nearest_sample_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<double>("target");
        QTest::addColumn<std::optional<qsizetype>>("nearest");

        using Index = std::optional<qsizetype>;
        const QList<double> rising{0, 1, 2, 3};
        QTest::newRow("exact") << rising << 2.0 << Index(2);
        QTest::newRow("closer to the right") << rising << 1.7 << Index(2);
        QTest::newRow("closer to the left") << rising << 1.2 << Index(1);
        QTest::newRow("halfway: lower index") << rising << 1.5 << Index(1);
        QTest::newRow("before all") << rising << -4.0 << Index(0);
        QTest::newRow("after all") << rising << 9.0 << Index(3);
        QTest::newRow("equal times: lowest index")
            << QList<double>{0, 2, 2, 2, 5} << 2.4 << Index(1);
        QTest::newRow("equal times on the left") << QList<double>{1, 1, 1, 4} << 2.0 << Index(0);
        QTest::newRow("all equal") << QList<double>{7, 7, 7} << 100.0 << Index(0);
        QTest::newRow("single") << QList<double>{3} << -1.0 << Index(0);
        QTest::newRow("empty") << QList<double>{} << 1.0 << Index();
        QTest::newRow("unsorted") << QList<double>{5, 1, 3, 1} << 1.1 << Index(1);
        // 4 and 2 are both 1 away from 3, and index 0 wins though its time is the later one.
        QTest::newRow("unsorted tie") << QList<double>{4, 0, 2, 2} << 3.0 << Index(0);
        QTest::newRow("not finite skipped")
            << QList<double>{NaN, 9, INF, 2, -INF} << 1.0 << Index(3);
        QTest::newRow("none finite") << QList<double>{NaN, INF} << 1.0 << Index();
    }
    void nearest_sample()
    {
        QFETCH(QList<double>, times);
        QFETCH(double, target);
        QFETCH(std::optional<qsizetype>, nearest);
        // The qualified name is needed because the slot nearest_sample hides the function inside
        // the class. The flag comes from the list itself, so the unsorted rows take the scan
        // twice.
        QCOMPARE(tavorin::graph::nearest_sample(times, times_are_sorted(times), target), nearest);
        // The scan gives the same answer for every list.
        QCOMPARE(tavorin::graph::nearest_sample(times, false, target), nearest);
    }

    void bisection_agrees_with_the_scan()
    {
        // Sorted lists with runs of equal times and targets on, between and beyond them; also
        // large times where distances round to equal values.
        std::mt19937 random(11);
        for (int round = 0; round < 200; ++round) {
            // At 1e15 neighbouring doubles are 0.125 apart, so the steps of 0, 0.125 and 0.25 are
            // exact, while the targets are rounded onto the same grid as the times.
            const double base = round % 2 ? 1e15 : 0.0;
            QList<double> times;
            double t = base;
            const int count = 1 + int(random() % 40);
            for (int i = 0; i < count; ++i) {
                t += double(random() % 3) * (round % 2 ? 0.125 : 0.5); // 0 makes an equal time
                times.append(t);
            }
            QVERIFY(times_are_sorted(times));
            for (int probe = 0; probe < 20; ++probe) {
                // Twenty targets evenly spread from 1 before the first time to 1 after the last; a
                // list with a single value still gets a range 2 wide.
                const double target =
                    times.first() - 1 + (times.last() - times.first() + 2) * (probe / 19.0);
                QCOMPARE(tavorin::graph::nearest_sample(times, true, target),
                         tavorin::graph::nearest_sample(times, false, target));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestSampleSearch)
#include "test_sample_search.moc"
