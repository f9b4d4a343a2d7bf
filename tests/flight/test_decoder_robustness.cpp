#include "decode_helpers.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <random>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Checks what every decode must give, whatever the bytes: a failure leaves the decoder as it
// was, a success is what the decoder keeps, and every record lies in the ranges that the rest
// of the system relies on; times rise where the rate gives distinct times. Returns an empty
// text when all holds.
QString check_decode(EEPROMParser &parser, const QByteArray &dump, double rate, bool times_rise)
{
    const std::optional<FlightHeader> previous_header = parser.header;
    const QList<FlightRecord> previous_records = parser.records;
    ConsoleCapture capture;
    const DecodeResult result = parser.parse_eeprom_data(dump, rate);

    if (!result.first) {
        if (!result.second.isEmpty())
            return QStringLiteral("records without a header");
        if (!same_header(parser.header, previous_header) ||
            !same_records(parser.records, previous_records))
            return QStringLiteral("a failed decode changed the decoder");
        return {};
    }
    if (!same_header(parser.header, result.first) || !same_records(parser.records, result.second))
        return QStringLiteral("the kept flight differs from the result");
    for (qsizetype i = 0; i < result.second.size(); ++i) {
        const FlightRecord &record = result.second[i];
        if (record.alt_cm < 0 || record.alt_cm > 2040000)
            return QStringLiteral("altitude %1 cm").arg(record.alt_cm);
        if (record.velocity_ms < -128 || record.velocity_ms > 127)
            return QStringLiteral("velocity %1 m/s").arg(record.velocity_ms);
        if (record.phase < 0 || record.phase > 10)
            return QStringLiteral("phase %1").arg(record.phase);
        if (times_rise && i > 0 && !(record.time_s > result.second[i - 1].time_s))
            return QStringLiteral("time does not rise at record %1").arg(i);
    }
    return {};
}

} // namespace

class TestDecoderRobustness : public QObject {
    Q_OBJECT

private slots:
    // Random dumps of every short length and a few long ones, some starting with the format
    // magic, decoded at ordinary and odd sample rates.
    void random_bytes_end_in_a_result_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("times_rise");
        QTest::newRow("200 Hz") << 200.0 << true;
        QTest::newRow("1 Hz") << 1.0 << true;
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("negative") << -50.0 << false;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
        // Used as they come: every time 0, or every time after the first infinite.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("tiny") << std::numeric_limits<double>::denorm_min() << false;
    }
    void random_bytes_end_in_a_result()
    {
        QFETCH(double, rate);
        QFETCH(bool, times_rise);
        std::mt19937 bytes_source(12345);
        std::uniform_int_distribution<int> byte(0, 255);
        EEPROMParser parser(77);

        for (int round = 0; round < 1200; ++round) {
            const int length = round < 600 ? round % 300 : 300 + (round * 37) % 4000;
            QByteArray dump(length, '\0');
            // Mostly erased EEPROM with scattered bytes, or plain noise.
            const bool sparse = round % 3 == 0;
            for (char &c : dump)
                c = static_cast<char>(sparse && byte(bytes_source) < 230 ? 0xFF
                                                                         : byte(bytes_source));
            if (round % 2 == 1 && length >= 4)
                dump.replace(0, 4, QByteArray("\x16\x16\x90\xB3", 4));
            if (round % 5 == 0 && length >= 13) // plausible claimed record count
                dump[12] = 0;

            const QString fault = check_decode(parser, dump, rate, times_rise);
            QVERIFY2(
                fault.isEmpty(),
                qPrintable(
                    QStringLiteral("round %1 (%2 bytes): %3").arg(round).arg(length).arg(fault)));
        }
    }

    // Every single-precision bit pattern class in the summary's pressure.
    void odd_summary_pressures_are_replaced()
    {
        const std::uint32_t patterns[] = {0x00000000u, 0x80000000u, 0x00000001u, 0x7F800000u,
                                          0xFF800000u, 0x7FC00000u, 0xFFC00001u, 0x7F7FFFFFu,
                                          0xFF7FFFFFu, 0x447D5000u};
        for (std::uint32_t bits : patterns) {
            float pressure = 0.0f;
            std::memcpy(&pressure, &bits, sizeof pressure);
            EEPROMParser parser(1);
            ConsoleCapture capture;
            const DecodeResult result = parser.parse_eeprom_data(arduino_summary(500, pressure));
            QVERIFY(result.first);
            const int baseline_x10 = result.first->baseline_x10;
            QVERIFY2(baseline_x10 > 3000 && baseline_x10 < 12000,
                     qPrintable(QStringLiteral("%1 gives %2").arg(bits, 8, 16).arg(baseline_x10)));
            QCOMPARE(result.second.size(), qsizetype(90));
        }
    }
};

QTEST_APPLESS_MAIN(TestDecoderRobustness)
#include "test_decoder_robustness.moc"
