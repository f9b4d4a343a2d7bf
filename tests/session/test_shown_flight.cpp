// The flight on screen: one decode per change, one announcement per change, a failed decode
// leaving the shown flight untouched, and the rate the sample-rate check suggests.
#include <QtTest>

#include "session/shown_flight.h"
#include "support/dump_builder.h"

#include <QSignalSpy>

#include <limits>

using tavorin::ShownFlight;

namespace {

// The example flight's dump: 58 samples over a header duration of 29 s, so 2 Hz fits it.
QByteArray two_hertz_dump()
{
    return tavorin::test::realistic_flight_eeprom();
}

// Needs a shown flight with at least one record. Times count from 0, so the last of n samples lies
// at (n - 1) / rate.
double last_time_s(const ShownFlight &shown)
{
    return shown.flight()->records.constLast().time_s;
}

} // namespace

class TestShownFlight : public QObject {
    Q_OBJECT

private slots:
    void a_dump_is_decoded_at_the_rate_it_is_shown_at()
    {
        ShownFlight shown;
        // The spy is connected before show(), so it also counts the announcement of the first
        // flight.
        QSignalSpy changed(&shown, &ShownFlight::changed);
        QVERIFY(!shown.has_flight());
        // show() returns a refusal, so an empty result means success. It is handed the bytes, and
        // the path serves as a label: no such file needs to exist.
        QVERIFY(!shown.show(two_hertz_dump(), QStringLiteral("/veri/ucus 1.bin"), 200));
        QCOMPARE(changed.count(), 1);
        QVERIFY(shown.has_flight());
        QVERIFY(shown.analysis().has_value());
        QCOMPARE(shown.file_name(), QStringLiteral("ucus 1.bin"));
        QCOMPARE(shown.rate_hz(), 200.0);
        QCOMPARE(shown.bytes(), two_hertz_dump());
        QCOMPARE(shown.flight()->records.size(), 58);
        // The 58 samples are numbered 0 to 57, so at 200 Hz the last one lies at 57 / 200 = 0.285
        // s.
        QCOMPARE(last_time_s(shown), 57 / 200.0);
        QCOMPARE(shown.parser().records.size(), 58);
        QCOMPARE(shown.analysis()->figures.sample_rate->configured_rate_hz, 200.0);

        // Only the rate is passed; the bytes and the path stay from show(). At 2 Hz the last
        // sample moves to 57 / 2 = 28.5 s, in flight() and parser() alike.
        QVERIFY(!shown.set_rate_hz(2));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(shown.rate_hz(), 2.0);
        QCOMPARE(shown.path(), QStringLiteral("/veri/ucus 1.bin"));
        QCOMPARE(last_time_s(shown), 28.5);
        QCOMPARE(shown.parser().records.constLast().time_s, 28.5);
        QCOMPARE(shown.analysis()->figures.sample_rate->configured_rate_hz, 2.0);
        // 58 samples at 2 Hz last 29 s, just what the header says, so the check finds nothing to
        // report.
        QVERIFY(!shown.analysis()->figures.sample_rate->mismatch);
    }

    void a_refused_change_leaves_the_shown_flight_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<bool>("decoder_says_why");
        // Here the rate is fine and the decoder refuses the bytes, so the refusal carries the
        // decoder's line. In the rows below the dump is good and only the rate is refused, so that
        // line stays empty.
        QTest::newRow("erased dump") << QByteArray(256, '\xFF') << 200.0 << true;
        QTest::newRow("zero rate") << two_hertz_dump() << 0.0 << false;
        QTest::newRow("negative rate") << two_hertz_dump() << -2.0 << false;
        // NaN compares false with everything, so a plain "rate <= 0" test would let it through;
        // infinity would pass such a test too.
        QTest::newRow("rate not a number")
            << two_hertz_dump() << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinite rate")
            << two_hertz_dump() << std::numeric_limits<double>::infinity() << false;
    }
    void a_refused_change_leaves_the_shown_flight()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate_hz);
        QFETCH(bool, decoder_says_why);
        ShownFlight shown;
        // A good flight at 2 Hz goes up first, so there is something to lose. The spy comes after
        // it and therefore starts at zero.
        QVERIFY(!shown.show(two_hertz_dump(), QStringLiteral("a.bin"), 2));
        QSignalSpy changed(&shown, &ShownFlight::changed);

        const std::optional<tavorin::ShowRefusal> refusal =
            shown.show(dump, QStringLiteral("b.bin"), rate_hz);
        QVERIFY(refusal);
        QCOMPARE(!refusal->decoder_line.isEmpty(), decoder_says_why);
        // A refusal must not announce a change, and the checks below want path, rate, bytes,
        // flight and parser all still from a.bin, not a mixture of both.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(shown.path(), QStringLiteral("a.bin"));
        QCOMPARE(shown.rate_hz(), 2.0);
        QCOMPARE(shown.bytes(), two_hertz_dump());
        QCOMPARE(shown.flight()->records.size(), 58);
        QCOMPARE(shown.parser().records.size(), 58);
        QCOMPARE(last_time_s(shown), 28.5);
    }

    void a_rate_change_needs_a_flight()
    {
        ShownFlight shown;
        QSignalSpy changed(&shown, &ShownFlight::changed);
        // With no bytes to decode again, even a valid rate is refused, and nothing is announced.
        QVERIFY(shown.set_rate_hz(2));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!shown.has_flight());
    }

    void the_check_suggests_the_fitting_rate_data()
    {
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<std::optional<double>>("suggested_hz");
        // 58 samples at 200 Hz last 0.29 s against the header's 29 s, a hundredfold gap; 58 / 29
        // gives the 2 Hz suggested.
        QTest::newRow("200 Hz against a 2 Hz flight") << 200.0 << std::optional<double>(2.0);
        // The check works in both directions: at 0.5 Hz the samples would last 116 s, four times
        // too long.
        QTest::newRow("0.5 Hz against a 2 Hz flight") << 0.5 << std::optional<double>(2.0);
        QTest::newRow("the fitting rate") << 2.0 << std::optional<double>();
        // 3 Hz is 1.5 times the fitting rate, which is still tolerated, so rough header times do
        // not raise a suggestion.
        QTest::newRow("within twice") << 3.0 << std::optional<double>();
    }
    void the_check_suggests_the_fitting_rate()
    {
        QFETCH(double, rate_hz);
        QFETCH(std::optional<double>, suggested_hz);
        ShownFlight shown;
        QVERIFY(!shown.show(two_hertz_dump(), QStringLiteral("a.bin"), rate_hz));
        QCOMPARE(shown.suggested_rate_hz(), suggested_hz);
    }

    void a_synthesised_flight_has_no_suggestion()
    {
        ShownFlight shown;
        // The short summary is padded to 256 bytes with 0xff, the value of erased EEPROM cells.
        QVERIFY(!shown.show(tavorin::test::arduino_summary(850, 1009.6f).leftJustified(256, '\xff'),
                            QStringLiteral("a.bin"), 200));
        QVERIFY(shown.flight()->records_synthesized);
        // The samples were made from the summary, so their number says nothing about a real
        // sampling rate.
        QVERIFY(!shown.suggested_rate_hz());
    }

    void a_suggested_rate_is_rounded_as_typed_data()
    {
        QTest::addColumn<double>("fitting_hz");
        QTest::addColumn<double>("rounded_hz");
        // Below ten, two significant digits are kept: 1.9655 becomes 2.0 and 0.347 becomes 0.35.
        // The first figure is what 57 intervals over 29 s give.
        QTest::newRow("near two") << 1.9655 << 2.0;
        QTest::newRow("two point one") << 2.07 << 2.1;
        QTest::newRow("below one") << 0.347 << 0.35;
        // Rounding carries over the border: 9.96 to one decimal is 10.0.
        QTest::newRow("just below ten") << 9.96 << 10.0;
        QTest::newRow("ten and up: whole hertz") << 187.3 << 187.0;
        // Rounding half to even would give 12 here; the rule wants 13.
        QTest::newRow("half rounds away") << 12.5 << 13.0;
    }
    void a_suggested_rate_is_rounded_as_typed()
    {
        QFETCH(double, fitting_hz);
        QFETCH(double, rounded_hz);
        // QCOMPARE allows doubles a tiny relative difference, so values like 2.1 need not match to
        // the last bit.
        QCOMPARE(tavorin::rounded_rate_hz(fitting_hz), rounded_hz);
    }
};

QTEST_MAIN(TestShownFlight)
#include "test_shown_flight.moc"
