/*
 * Pins down the text that format_text() gives for floating-point values with a fixed number of
 * decimals, and for QString arguments. Each row formats one value with one, two and no decimals,
 * so the same number can be a tie in one column and an ordinary value in another.
 */
#include <QtTest>

#include "common/text_format.h"

using tavorin::format_text;

class TestTextFormat : public QObject {
    Q_OBJECT

private slots:
    void fixed_decimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("one_decimal");
        QTest::addColumn<QString>("two_decimals");
        QTest::addColumn<QString>("no_decimals");

        // Exact binary ties round to even; values just off a tie round by their binary value.
        QTest::newRow("tie to even down") << 1013.25 << "1013.2"
                                          << "1013.25"
                                          << "1013";
        // With one decimal, 0.75 lies exactly between 0.7 and 0.8 and goes to the even digit 8;
        // with none it is simply nearer to 1.
        QTest::newRow("tie to even up") << 0.75 << "0.8"
                                        << "0.75"
                                        << "1";
        QTest::newRow("half is even zero") << 0.5 << "0.5"
                                           << "0.50"
                                           << "0";
        // The double nearest to 0.15 is slightly smaller than 0.15, so this is no tie and rounds
        // down.
        QTest::newRow("binary below tie") << 0.15 << "0.1"
                                          << "0.15"
                                          << "0";
        QTest::newRow("two decimal tie") << 0.125 << "0.1"
                                         << "0.12"
                                         << "0";
        QTest::newRow("negative zero") << -0.0 << "-0.0"
                                       << "-0.00"
                                       << "-0";
        // The sign survives even when the digits round to zero.
        QTest::newRow("small negative") << -0.2 << "-0.2"
                                        << "-0.20"
                                        << "-0";
    }
    void fixed_decimals()
    {
        QFETCH(double, value);
        QFETCH(QString, one_decimal);
        QFETCH(QString, two_decimals);
        QFETCH(QString, no_decimals);
        QCOMPARE(format_text("{:.1f}", value), one_decimal);
        QCOMPARE(format_text("{:.2f}", value), two_decimals);
        QCOMPARE(format_text("{:.0f}", value), no_decimals);
    }

    // {:08X} gives at least eight upper-case hex digits.
    void qstring_arguments_keep_non_ascii()
    {
        QCOMPARE(format_text("Faz: {} ({:08X})", QStringLiteral("Drogue İniş"), 0xB3901616u),
                 QStringLiteral("Faz: Drogue İniş (B3901616)"));
    }
};

QTEST_APPLESS_MAIN(TestTextFormat)
#include "test_text_format.moc"
