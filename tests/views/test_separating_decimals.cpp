/*
 * Tests the choice of how many decimals are needed before neighbouring numbers print differently.
 * {fmt} serves as the reference: print_alike has to say whether two numbers give the same text at
 * a given number of decimals, first on chosen edge cases and then on many random pairs.
 * separating_decimals is then checked for the smallest number of decimals, from a base upwards, at
 * which neighbours that differ can be told apart.
 */
#include "views/separating_decimals.h"

#include <QtTest>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <random>

using tavorin::MAX_SEPARATING_DECIMALS;
using tavorin::print_alike;
using tavorin::separating_decimals;

namespace {

// Formats both numbers and compares the texts, sign included. {fmt} rounds the exact binary value
// and sends exact ties to the even digit.
bool texts_equal(double a, double b, int decimals)
{
    return fmt::format("{:.{}f}", a, decimals) == fmt::format("{:.{}f}", b, decimals);
}

// separating_decimals takes a count and an accessor by index, so the list is wrapped in a lambda;
// the reference it captures is used only during the call.
int decimals_of(const QList<double> &values, int base)
{
    return separating_decimals(
        values.size(), [&values](qsizetype i) { return values[i]; }, base);
}

} // namespace

class TestSeparatingDecimals : public QObject {
    Q_OBJECT

private slots:
    void print_alike_matches_the_texts_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("alike");
        // The double nearest to 0.005 lies slightly above it, so both print 0.01.
        QTest::newRow("same hundredth") << 0.005 << 0.01 << 2 << true;
        QTest::newRow("exact tie to even down") << 0.125 << 0.12 << 2 << true;
        QTest::newRow("exact tie to even up") << 0.375 << 0.38 << 2 << true;
        QTest::newRow("just below a half") << 0.015 << 0.01 << 2 << true; // 0.01499999...
        QTest::newRow("neighbouring tenths") << 0.04 << 0.16 << 1 << false;
        QTest::newRow("both near a tenth") << 0.05 << 0.15 << 1 << true; // 0.05000..., 0.14999...
        // The texts are "-0.00" and "0.00": a sign left on a rounded zero makes them differ.
        QTest::newRow("signed zero") << -0.001 << 0.001 << 2 << false;
        QTest::newRow("negative zero alike") << -0.0 << -0.001 << 2 << true;
        QTest::newRow("whole numbers") << 2.5 << 2.0 << 0 << true;
        // Doubles near 1e12 are about 0.00012 apart, so 0.01 and 0.001 can still be added, but
        // only the first changes two decimals.
        QTest::newRow("large apart") << 1e12 << 1e12 + 0.01 << 2 << false;
        QTest::newRow("large alike") << 1e12 << 1e12 + 0.001 << 2 << true;
        QTest::newRow("huge") << 1e300 << std::nextafter(1e300, 2e300) << 9 << false;
        QTest::newRow("infinities") << std::numeric_limits<double>::infinity()
                                    << std::numeric_limits<double>::infinity() << 2 << true;
        QTest::newRow("infinity and a number")
            << std::numeric_limits<double>::infinity() << 1.0 << 2 << false;
    }
    void print_alike_matches_the_texts()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, decimals);
        QFETCH(bool, alike);
        QCOMPARE(texts_equal(a, b, decimals), alike); // the fixture says what {fmt} prints
        QCOMPARE(print_alike(a, b, decimals), alike);
        // The order of the two numbers must not matter.
        QCOMPARE(print_alike(b, a, decimals), alike);
    }

    // The quick arithmetic path against {fmt} on many close pairs, halves included.
    void print_alike_agrees_with_fmt_on_close_pairs()
    {
        // The fixed seed gives the same pairs on each run with the same library, so a failure can
        // be repeated.
        std::mt19937 generator(20251221);
        std::uniform_real_distribution<double> base(-1000.0, 1000.0);
        std::uniform_int_distribution<int> decimals_of_pair(0, MAX_SEPARATING_DECIMALS);
        std::uniform_int_distribution<int> units(0, 3);
        for (int i = 0; i < 40000; ++i) {
            const int decimals = decimals_of_pair(generator);
            const double unit = std::pow(10.0, -decimals);
            // Pairs near a half of the last decimal, where rounding decides.
            const double a = std::round(base(generator) / unit) * unit + unit / 2;
            // b lies 0 to 3 half units above a, with a nudge of -1e-15, 0 or 1e-15. With 2
            // decimals and a base of 3.14159, a is 3.145 and one half unit more gives about 3.15.
            const double b = a + units(generator) * unit / 2 + (i % 3 - 1) * 1e-15;
            // The first mismatch ends the test and prints both numbers with 17 significant digits,
            // enough to restore the exact doubles.
            if (print_alike(a, b, decimals) != texts_equal(a, b, decimals))
                QFAIL(qPrintable(QString::fromStdString(
                    fmt::format("{:.17g} and {:.17g} at {} decimals", a, b, decimals))));
        }
    }

    void fewest_decimals_that_separate_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("decimals");
        QTest::newRow("nothing") << QList<double>{} << 2 << 2;
        QTest::newRow("already apart") << QList<double>{0.0, 1.0, 2.0} << 1 << 1;
        // At one decimal 0.05 and 0.1 both print 0.1; two decimals part them.
        QTest::newRow("one more") << QList<double>{0.0, 0.05, 0.1} << 1 << 2;
        QTest::newRow("the base is the least") << QList<double>{0.0, 0.05} << 3 << 3;
        // Only the last pair is close: 3.0004 still prints 3.000 at three decimals, so the search
        // must reach the end of the list.
        QTest::newRow("a late pair decides") << QList<double>{0.0, 1.0, 2.0, 3.0, 3.0004} << 0 << 4;
        QTest::newRow("equal neighbours ignored") << QList<double>{1.0, 1.0, 2.0} << 0 << 0;
        QTest::newRow("not finite ignored")
            << QList<double>{0.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::quiet_NaN(), 1.0}
            << 0 << 0;
        // 1e-12 would need twelve decimals, so the answer stops at the upper limit.
        QTest::newRow("beyond reach")
            << QList<double>{1.0, 1.0 + 1e-12} << 2 << MAX_SEPARATING_DECIMALS;
    }
    void fewest_decimals_that_separate()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, base);
        QFETCH(int, decimals);
        QCOMPARE(decimals_of(values, base), decimals);
    }
};

QTEST_MAIN(TestSeparatingDecimals)
#include "test_separating_decimals.moc"
