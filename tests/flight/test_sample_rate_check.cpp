// The header's duration weighed against the span of the samples at the configured rate.

#include "decode_helpers.h"
#include "flight/sample_rate_check.h"

#include <QtTest>
#include <limits>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// The record times are fixed at 5 ms apart whatever rate a test passes on. The same 58 records are
// expected to span 0.29 s at 200 Hz and 29 s at 2 Hz, so the span must follow from count and rate,
// not from these times.
Flight flight_of(int duration_s, int sample_count, bool synthesized = false)
{
    Flight flight;
    flight.header.duration_s = duration_s;
    for (int i = 0; i < sample_count; ++i)
        flight.records.append({i * 0.005, 100 * i, 1, 2});
    flight.records_synthesized = synthesized;
    return flight;
}

} // namespace

class TestSampleRateCheck : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<int>("duration_s");
        QTest::addColumn<int>("sample_count");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<double>("span_s");
        QTest::addColumn<double>("fitting_rate_hz");

        // The span is the sample count over the configured rate, 2000 / 200 = 10 s, and the
        // fitting rate is the count over the header's duration, 2000 / 10 = 200 Hz.
        QTest::newRow("agrees") << 10 << 2000 << 200.0 << false << 10.0 << 200.0;
        // 58 / 200 gives 0.29 s against 29 s in the header; 58 / 29 gives the 2 Hz that would fit.
        QTest::newRow("sample dump at 200 Hz") << 29 << 58 << 200.0 << true << 0.29 << 2.0;
        QTest::newRow("sample dump at 2 Hz") << 29 << 58 << 2.0 << false << 29.0 << 2.0;
        // The limits themselves still agree: 4000 / 200 is 20 s, exactly twice 10 s. Two samples
        // more make 20.01 s and a mismatch.
        QTest::newRow("exactly twice as long") << 10 << 4000 << 200.0 << false << 20.0 << 400.0;
        QTest::newRow("just over twice as long") << 10 << 4002 << 200.0 << true << 20.01 << 400.2;
        // The same at the lower end: 5 s is exactly half and passes, 4.99 s does not.
        QTest::newRow("exactly half as long") << 10 << 1000 << 200.0 << false << 5.0 << 100.0;
        QTest::newRow("just under half as long") << 10 << 998 << 200.0 << true << 4.99 << 99.8;
    }
    void check()
    {
        QFETCH(int, duration_s);
        QFETCH(int, sample_count);
        QFETCH(double, rate_hz);
        QFETCH(bool, mismatch);
        QFETCH(double, span_s);
        QFETCH(double, fitting_rate_hz);

        const std::optional<SampleRateCheck> result =
            check_sample_rate(flight_of(duration_s, sample_count), rate_hz);
        QVERIFY(result.has_value());
        QCOMPARE(result->mismatch, mismatch);
        QCOMPARE(result->header_duration_s, double(duration_s));
        QCOMPARE(result->configured_rate_hz, rate_hz);
        QVERIFY(qFuzzyCompare(result->samples_span_s, span_s));
        QVERIFY(qFuzzyCompare(result->fitting_rate_hz, fitting_rate_hz));
        // The warning text is empty exactly when there is no mismatch.
        QCOMPARE(sample_rate_warning(*result).isEmpty(), !mismatch);
    }

    void nothing_to_weigh_data()
    {
        QTest::addColumn<int>("duration_s");
        QTest::addColumn<int>("sample_count");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<bool>("synthesized");
        // NaN is neither below, equal to nor above zero, so a plain test for rate <= 0 would let
        // it through.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // 50 samples at 200 Hz span 0.25 s, far from 30 s; only the synthesized flag keeps this
        // from being weighed.
        QTest::newRow("synthesised") << 30 << 50 << 200.0 << true;
        QTest::newRow("no records") << 30 << 0 << 200.0 << false;
        // The fitting rate divides by the duration, so zero has no answer.
        QTest::newRow("zero duration") << 0 << 50 << 200.0 << false;
        QTest::newRow("zero rate") << 30 << 50 << 0.0 << false;
        QTest::newRow("negative rate") << 30 << 50 << -5.0 << false;
        QTest::newRow("rate not a number") << 30 << 50 << nan << false;
    }
    void nothing_to_weigh()
    {
        QFETCH(int, duration_s);
        QFETCH(int, sample_count);
        QFETCH(double, rate_hz);
        QFETCH(bool, synthesized);
        // These cases give no result at all, which differs from a result without a mismatch.
        QVERIFY(!check_sample_rate(flight_of(duration_s, sample_count, synthesized), rate_hz));
    }

    void warning_names_the_fitting_rate()
    {
        EEPROMParser parser;
        // The flight must be decoded first, as the next line dereferences it.
        decode_captured(parser, realistic_flight_eeprom());
        const std::optional<SampleRateCheck> result = check_sample_rate(*parser.flight(), 200);
        QVERIFY(result.has_value());
        // 0.29 s at 200 Hz means 58 samples, and 58 over the header's 29 s gives the 2.0 Hz named
        // in the text.
        QCOMPARE(sample_rate_warning(*result),
                 QStringLiteral(">>> UYARI: Başlıktaki uçuş süresi (29 sn) ile 200 Hz'te "
                                "örneklerin süresi (0.29 sn) uyuşmuyor; bu kayıtlara uyan "
                                "örnekleme hızı yaklaşık 2.0 Hz."));
    }
};

QTEST_GUILESS_MAIN(TestSampleRateCheck)
#include "test_sample_rate_check.moc"
