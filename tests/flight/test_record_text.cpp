/*
 * Checks the functions that append a record's time, altitude and velocity to a buffer as text with
 * two decimals. Altitude is stored in whole centimetres and velocity in whole metres per second,
 * so their text can be made from integers, while time is a double and needs real rounding. One
 * test compares chosen values with fixed texts; the other compares many integers with the
 * formatted floating-point value.
 */
#include "common/text_format.h"
#include "flight/record_text.h"

#include <QtTest>
#include <cstdint>
#include <limits>

using tavorin::FlightRecord;

namespace {

using Append = void (*)(fmt::memory_buffer &, const FlightRecord &);

// Runs one append function on an empty buffer. The buffer is not null-terminated, so its size is
// passed along with the data.
QString text_of(Append append, const FlightRecord &record)
{
    fmt::memory_buffer out;
    append(out, record);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

constexpr std::int32_t INT_MIN_32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_MAX_32 = std::numeric_limits<std::int32_t>::max();

} // namespace

class TestRecordText : public QObject {
    Q_OBJECT

private slots:
    void shown_values_data()
    {
        QTest::addColumn<double>("time_s");
        QTest::addColumn<int>("alt_cm");
        QTest::addColumn<int>("velocity_ms");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("plain") << 0.5 << 1234 << -3 << QStringList{"0.50", "12.34", "-3.00"};
        QTest::newRow("zero") << 0.0 << 0 << 0 << QStringList{"0.00", "0.00", "0.00"};
        // 0.125 is exact in binary and so a true tie, which goes to the even digit: 0.12, not
        // 0.13.
        QTest::newRow("time ties to even")
            << 0.125 << 5 << 1 << QStringList{"0.12", "0.05", "1.00"};
        // The double nearest to 0.015 lies slightly below it, so it is no tie and rounds down to
        // 0.01.
        QTest::newRow("time below tie")
            << 0.015 << 10 << 127 << QStringList{"0.01", "0.10", "127.00"};
        // The sign of a negative zero is kept, as fmt does for doubles.
        QTest::newRow("negative zero time")
            << -0.0 << -1 << -128 << QStringList{"-0.00", "-0.01", "-128.00"};
        // The whole metres of -99 cm are 0, which has no sign, so the minus must be written
        // separately to get -0.99.
        QTest::newRow("below one metre down")
            << 1.0 << -99 << 0 << QStringList{"1.00", "-0.99", "0.00"};
        // The lowest 32-bit integer has no positive counterpart in 32 bits, so taking its absolute
        // value in that type would overflow.
        QTest::newRow("extremes") << 1e6 << INT_MIN_32 << INT_MAX_32
                                  << QStringList{"1000000.00", "-21474836.48", "2147483647.00"};
        // The double nearest to 0.005 lies slightly above it and rounds up to 0.01, unlike 0.015.
        QTest::newRow("other extremes") << 0.005 << INT_MAX_32 << INT_MIN_32
                                        << QStringList{"0.01", "21474836.47", "-2147483648.00"};
    }
    void shown_values()
    {
        QFETCH(double, time_s);
        QFETCH(int, alt_cm);
        QFETCH(int, velocity_ms);
        QFETCH(QStringList, texts);
        const FlightRecord record{time_s, alt_cm, velocity_ms, 2};
        QCOMPARE(text_of(tavorin::append_time_text, record), texts.at(0));
        QCOMPARE(text_of(tavorin::append_altitude_text, record), texts.at(1));
        QCOMPARE(text_of(tavorin::append_velocity_text, record), texts.at(2));
    }

    // The integer shortcut must give the two-decimal text of the derived value everywhere.
    void same_as_rounding_the_derived_values()
    {
        QList<std::int32_t> values;
        for (std::int64_t value = -70000; value <= 70000; ++value)
            values.append(static_cast<std::int32_t>(value));
        // Strides of 10062757 cover the whole 32-bit range in 427 values. The counter is 64 bits
        // wide because the last step goes past INT_MAX_32, which would overflow a 32-bit one.
        for (std::int64_t value = INT_MIN_32; value <= INT_MAX_32; value += 9973 * 1009)
            values.append(static_cast<std::int32_t>(value));
        values << INT_MIN_32 << INT_MIN_32 + 1 << INT_MAX_32 - 1 << INT_MAX_32 << 2040000;

        // Each integer serves as both altitude and velocity, so one pass covers both functions.
        // Comparing by hand lets the failure name the value concerned.
        for (const std::int32_t value : values) {
            const FlightRecord record{0, value, value, 0};
            const QString altitude = text_of(tavorin::append_altitude_text, record);
            if (altitude != tavorin::format_text("{:.2f}", record.altitude_m()))
                QFAIL(qPrintable(QString("altitude of %1 cm: %2").arg(value).arg(altitude)));
            const QString velocity = text_of(tavorin::append_velocity_text, record);
            if (velocity != tavorin::format_text("{:.2f}", record.velocity_ms_float()))
                QFAIL(qPrintable(QString("velocity of %1 m/s: %2").arg(value).arg(velocity)));
        }
    }
};

QTEST_APPLESS_MAIN(TestRecordText)
#include "test_record_text.moc"
