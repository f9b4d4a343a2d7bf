/*
 * Checks the synthesized flight profiles of EEPROMParser against two shape functions that restate
 * the curves without their random jitter. A test builds a header, lets a seeded parser make the
 * records while a ConsoleCapture collects the printed lines, then compares times, phases,
 * altitudes and velocities sample by sample. Since the jitter is random, values are held to bands
 * around the reference curve, and separate tests prove that the offsets really spread both ways.
 * Further tests go through parse_eeprom_data with 10-byte summaries, to see which stored values
 * are replaced, and call the profile builders directly with extreme integers.
 */
#include "common/text_format.h"
#include "decode_helpers.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// The profiles' shapes before the jitter, written out from their segment tables as an
// independent reference: (altitude m, velocity m/s).
QPair<double, double> minimal_shape(double max_altitude_m, double p)
{
    // The factor u * (1 - u) peaks at 0.25 for u = 0.5 and falls back to 0, so the curve jumps to
    // full altitude at p = 0.3. The jump belongs to the reference; smoothing it here would fail
    // correct records.
    if (p < 0.3) {
        const double u = p / 0.3;
        return {max_altitude_m * u * (1 - u), 20 * (1 - u)};
    }
    // Runs from 1.0 at p = 0.3 down towards 0.95 at p = 0.4, at zero velocity.
    if (p < 0.4)
        return {max_altitude_m * (0.95 + 0.05 * (0.4 - p) / 0.1), 0};
    // The descent starts again from full altitude, with d going from 0 to 1 over the last 60
    // percent. At p = 0.7, d is 0.5: half the altitude at -7.5 m/s.
    const double d = (p - 0.4) / 0.6;
    return {max_altitude_m * (1 - d), -15 * d};
}

// Takes the sample's position p in [0, 1) as a share of the flight. The five pieces do not join
// up: altitude is near 1.0 of the apogee just before p = 0.2 and 0.4 of it at p = 0.2.
QPair<double, double> arduino_shape(double apogee_m, double p)
{
    if (p < 0.2) {
        const double u = p / 0.2;
        return {apogee_m * u * (2 - u), 40 * (1 - u)};
    }
    if (p < 0.4) {
        // r * (1 - r) is at most 0.25, so this piece stays between 0.4 and 0.525 of the apogee.
        const double r = (p - 0.2) / 0.2;
        return {apogee_m * (0.4 + 0.5 * r * (1 - r)), 20 * (1 - r)};
    }
    if (p < 0.5) {
        const double r = (p - 0.4) / 0.1;
        return {apogee_m * (0.95 + 0.05 * (1 - r)), 5 * (1 - r)};
    }
    if (p < 0.6)
        return {apogee_m * (1.0 - 0.02 * ((p - 0.5) / 0.1)), -2};
    // Continues from the 0.98 that the piece before ends on and reaches 0 at p = 1, while velocity
    // goes from -8 to -23 m/s.
    const double d = (p - 0.6) / 0.4;
    return {apogee_m * (0.98 * (1 - d)), -8 - 15 * d};
}

// The stored altitude of a shape value jittered anywhere in [-spread, spread]: raised to 0,
// truncated to whole centimetres.
bool altitude_within(int alt_cm, double shape_m, double spread_m)
{
    // The raise to 0 comes before the cast, as in the stored value. For a shape of 1 m and a
    // spread of 2 m the band is 0 to 300 cm; the extra centimetre at both ends absorbs
    // floating-point differences around the truncation.
    const int lowest = static_cast<int>(std::max(shape_m - spread_m, 0.0) * 100);
    const int highest = static_cast<int>(std::max(shape_m + spread_m, 0.0) * 100);
    return alt_cm >= lowest - 1 && alt_cm <= highest + 1;
}

// Both limits go through the same clamp and truncation towards zero. Neither step changes the
// order of values, so a jittered velocity inside the spread stays between them: -14.5 with a
// spread of 1 gives -15 to -13.
bool velocity_within(int velocity_ms, double shape_ms, double spread_ms)
{
    const int lowest = static_cast<int>(std::clamp(shape_ms - spread_ms, -127.0, 127.0));
    const int highest = static_cast<int>(std::clamp(shape_ms + spread_ms, -127.0, 127.0));
    return velocity_ms >= lowest && velocity_ms <= highest;
}

// Sets just the two fields the profile builders are tested on; the rest keep FlightHeader's
// defaults.
FlightHeader header_with(int max_alt_cm, int duration_s)
{
    FlightHeader header;
    header.max_alt_cm = max_alt_cm;
    header.duration_s = duration_s;
    return header;
}

} // namespace

class TestSynthesizedProfiles : public QObject {
    Q_OBJECT

private slots:
    // A value of zero or less in either field makes the builder drop both and use 100 m and 30 s,
    // which is why the first four rows expect the same counts.
    void minimal_profile_shape_data()
    {
        QTest::addColumn<int>("max_alt_cm");
        QTest::addColumn<int>("duration_s");
        QTest::addColumn<bool>("defaults_used");
        QTest::addColumn<int>("sample_count");
        // The five counts add up to sample_count, so a record with a phase outside 2 to 6 would
        // show up as a missing one.
        QTest::addColumn<QList<int>>("phase_counts"); // phases 2 to 6

        // 30 s, cut at 25 s; t = 21 s sits at d just below 0.5 and stays in phase 5.
        QTest::newRow("zero altitude") << 0 << 30 << true << 50 << QList<int>{6, 12, 6, 19, 7};
        QTest::newRow("zero duration") << 5000 << 0 << true << 50 << QList<int>{6, 12, 6, 19, 7};
        QTest::newRow("both zero") << 0 << 0 << true << 50 << QList<int>{6, 12, 6, 19, 7};
        QTest::newRow("negative altitude")
            << -100 << 10 << true << 50 << QList<int>{6, 12, 6, 19, 7};
        // Samples are 0.5 s apart, so 10 s give 20. Phase 2 holds t = 0 and 0.5, below a tenth of
        // the flight.
        QTest::newRow("50 m for 10 s") << 5000 << 10 << false << 20 << QList<int>{2, 4, 2, 7, 5};
        QTest::newRow("whole 25 s") << 10000 << 25 << false << 50 << QList<int>{5, 10, 5, 16, 14};
        QTest::newRow("20 s") << 10000 << 20 << false << 40 << QList<int>{4, 8, 4, 13, 11};
        QTest::newRow("7 s") << 300 << 7 << false << 14 << QList<int>{2, 3, 1, 4, 4};
        // Two samples, at p = 0 and p = 0.5, which fall in phases 2 and 5 and skip those between.
        QTest::newRow("1 s") << 100 << 1 << false << 2 << QList<int>{1, 0, 0, 1, 0};
        // The 25 s cut leaves 50 samples, the last at 24.5 s of 65535 s. That is p below 0.0004,
        // so the whole profile stays in phase 2.
        QTest::newRow("largest dump values")
            << 65535 << 65535 << false << 50 << QList<int>{50, 0, 0, 0, 0};
    }
    void minimal_profile_shape()
    {
        QFETCH(int, max_alt_cm);
        QFETCH(int, duration_s);
        QFETCH(bool, defaults_used);
        QFETCH(int, sample_count);
        QFETCH(QList<int>, phase_counts);

        EEPROMParser parser(2024);
        ConsoleCapture capture;
        const FlightHeader header = header_with(max_alt_cm, duration_s);
        const QList<FlightRecord> profile = parser._create_minimal_flight_data(header);

        QStringList expected_lines;
        if (defaults_used)
            expected_lines << "Header'da geçersiz uçuş verileri, varsayılan profil oluşturuluyor";
        expected_lines
            << QStringLiteral("Minimal uçuş profili oluşturuldu: %1 kayıt").arg(sample_count);
        // The size is compared before the loop, which relies on it for the sample times and the
        // reference curve.
        QCOMPARE(capture.lines(), expected_lines);
        QCOMPARE(profile.size(), qsizetype(sample_count));
        QCOMPARE(synthesized_phase_counts(profile), phase_counts);

        // The reference has to use the values the builder fell back to, not those in the header,
        // or the default rows would be compared with a flat or negative curve.
        const double used_altitude_m = defaults_used ? 100 : max_alt_cm / 100.0;
        const double used_duration_s = defaults_used ? 30 : duration_s;
        for (qsizetype i = 0; i < profile.size(); ++i) {
            const FlightRecord &record = profile[i];
            QCOMPARE(record.time_s, i * 0.5);
            const auto [altitude_m, velocity_ms] =
                minimal_shape(used_altitude_m, record.time_s / used_duration_s);
            // Jitter is at most 2 m in altitude and 1 m/s in velocity here, whatever the altitude
            // of the flight.
            QVERIFY2(altitude_within(record.alt_cm, altitude_m, 2),
                     qPrintable(QStringLiteral("sample %1: %2 cm").arg(i).arg(record.alt_cm)));
            QVERIFY2(
                velocity_within(record.velocity_ms, velocity_ms, 1),
                qPrintable(QStringLiteral("sample %1: %2 m/s").arg(i).arg(record.velocity_ms)));
        }
        QCOMPARE(header.max_alt_cm, max_alt_cm); // the header keeps its values
        QCOMPARE(header.duration_s, duration_s);
    }

    // The jitter spreads both ways across its range, not only one way or not at all.
    void minimal_profile_jitter_spreads()
    {
        // At 500 m and 25 s only the first of the 50 samples lies near the ground, where raising
        // to 0 would cut off negative jitter.
        EEPROMParser parser(99);
        ConsoleCapture capture;
        const QList<FlightRecord> profile =
            parser._create_minimal_flight_data(header_with(50000, 25));
        // Both extremes start at 0, so a profile without jitter, or with jitter to one side, fails
        // the check below. The limit of 1 m is half the 2 m range.
        double lowest = 0;
        double highest = 0;
        for (const FlightRecord &record : profile) {
            const double offset_m =
                record.altitude_m() - minimal_shape(500, record.time_s / 25).first;
            lowest = std::min(lowest, offset_m);
            highest = std::max(highest, offset_m);
        }
        QVERIFY2(lowest < -1.0 && highest > 1.0,
                 qPrintable(QStringLiteral("%1 to %2").arg(lowest).arg(highest)));
    }

    // Rows sit on both sides of the duration steps: 20 s up to 100 m, 45 s up to 500 m, 60 s up to
    // 1000 m, and beyond that the apogee divided by 15. So 1001 m gives 66 s and 20000 m gives
    // 1333 s, both truncated.
    void arduino_profile_shape_data()
    {
        QTest::addColumn<int>("apogee_m");
        QTest::addColumn<int>("duration_s");
        QTest::addColumn<int>("sample_count");
        QTest::addColumn<QList<int>>("phase_counts"); // phases 2 to 6

        // With 100 samples the phase changes at samples 20, 40, 60 and 88. There are two samples
        // per second up to a cap of 100, so 20 s give 40 and 45 s give 90.
        const QList<int> short_counts = {8, 8, 8, 12, 4};
        const QList<int> middle_counts = {18, 18, 18, 26, 10};
        const QList<int> long_counts = {20, 20, 20, 28, 12};
        QTest::newRow("0 m") << 0 << 20 << 40 << short_counts;
        QTest::newRow("100 m") << 100 << 20 << 40 << short_counts;
        QTest::newRow("101 m") << 101 << 45 << 90 << middle_counts;
        QTest::newRow("150 m") << 150 << 45 << 90 << middle_counts;
        QTest::newRow("500 m") << 500 << 45 << 90 << middle_counts;
        QTest::newRow("501 m") << 501 << 60 << 100 << long_counts;
        QTest::newRow("1000 m") << 1000 << 60 << 100 << long_counts;
        QTest::newRow("1001 m") << 1001 << 66 << 100 << long_counts;
        QTest::newRow("15000 m") << 15000 << 1000 << 100 << long_counts;
        QTest::newRow("20000 m") << 20000 << 1333 << 100 << long_counts;
    }
    void arduino_profile_shape()
    {
        QFETCH(int, apogee_m);
        QFETCH(int, duration_s);
        QFETCH(int, sample_count);
        QFETCH(QList<int>, phase_counts);

        EEPROMParser parser(4711);
        ConsoleCapture capture;
        // The header goes in with 60 s and the builder overwrites that with the duration it chose,
        // unlike the minimal builder, which leaves its header alone.
        FlightHeader header = header_with(apogee_m * 100, 60);
        const QList<FlightRecord> profile = parser._create_arduino_flight_profile(header, apogee_m);

        QCOMPARE(header.duration_s, duration_s);
        QCOMPARE(profile.size(), qsizetype(sample_count));
        QCOMPARE(synthesized_phase_counts(profile), phase_counts);

        // The samples cover the whole duration, so the cap widens the spacing instead of cutting
        // the flight short: 60 s over 100 samples is 0.6 s.
        const double spacing_s = double(duration_s) / sample_count;
        int peak_cm = 0;
        for (qsizetype i = 0; i < profile.size(); ++i) {
            const FlightRecord &record = profile[i];
            QCOMPARE(record.time_s, i * spacing_s);
            const auto [altitude_m, velocity_ms] =
                arduino_shape(apogee_m, double(i) / sample_count);
            // Altitude jitter grows with the flight, 2 percent of the apogee, so 0 m leaves no
            // spread at all.
            QVERIFY2(altitude_within(record.alt_cm, altitude_m, 0.02 * apogee_m),
                     qPrintable(QStringLiteral("sample %1: %2 cm").arg(i).arg(record.alt_cm)));
            QVERIFY2(
                velocity_within(record.velocity_ms, velocity_ms, 2),
                qPrintable(QStringLiteral("sample %1: %2 m/s").arg(i).arg(record.velocity_ms)));
            // The printed maximum is that of the stored records, jitter included, and may differ
            // from the apogee in the first line.
            peak_cm = std::max(peak_cm, record.alt_cm);
        }
        QCOMPARE(capture.lines(),
                 QStringList({format_text("Arduino profil: {:.1f}m apogee, {}s duration",
                                          double(apogee_m), duration_s),
                              format_text("Arduino uçuş profili oluşturuldu: {} kayıt, max {:.1f}m",
                                          sample_count, peak_cm / 100.0)}));
    }

    // At 1000 m the range is 20 m either way, and the test asks for offsets beyond half of it on
    // both sides.
    void arduino_profile_jitter_spreads()
    {
        EEPROMParser parser(5);
        ConsoleCapture capture;
        FlightHeader header = header_with(100000, 60);
        const QList<FlightRecord> profile = parser._create_arduino_flight_profile(header, 1000);
        double lowest = 0;
        double highest = 0;
        for (qsizetype i = 0; i < profile.size(); ++i) {
            const double offset_m =
                profile[i].altitude_m() - arduino_shape(1000, double(i) / profile.size()).first;
            lowest = std::min(lowest, offset_m);
            highest = std::max(highest, offset_m);
        }
        QVERIFY2(lowest < -10 && highest > 10,
                 qPrintable(QStringLiteral("%1 to %2").arg(lowest).arg(highest)));
    }

    // Shape and jitter both scale with the apogee, so 0 m must give exact zeros and no division
    // trouble in the message.
    void apogee_zero_is_flat()
    {
        EEPROMParser parser(8);
        ConsoleCapture capture;
        FlightHeader header = header_with(0, 60);
        const QList<FlightRecord> profile = parser._create_arduino_flight_profile(header, 0);
        QCOMPARE(profile.size(), qsizetype(40));
        for (const FlightRecord &record : profile)
            QCOMPARE(record.alt_cm, 0);
        QCOMPARE(capture.lines().last(),
                 QStringLiteral("Arduino uçuş profili oluşturuldu: 40 kayıt, max 0.0m"));
    }

    // A parser keeps its random generator between calls. Equal seeds therefore agree on the first
    // decode, while a second decode on the same parser continues the sequence and differs.
    void same_seed_repeats_and_each_call_draws_afresh()
    {
        const QByteArray summary = arduino_summary(800, 1000.0f);
        ConsoleCapture capture;
        EEPROMParser first(42);
        EEPROMParser second(42);
        const QList<FlightRecord> a = first.parse_eeprom_data(summary).second;
        const QList<FlightRecord> b = second.parse_eeprom_data(summary).second;
        // 800 m give 60 s and so 100 samples; checking this first keeps the comparison from
        // passing on two empty lists.
        QCOMPARE(a.size(), qsizetype(100));
        QVERIFY(same_records(a, b));
        const QList<FlightRecord> again = first.parse_eeprom_data(summary).second;
        QCOMPARE(again.size(), a.size());
        QVERIFY(!same_records(a, again));
    }

    // What a 10-byte summary turns into, with the replacements of implausible values.
    void arduino_summary_header_data()
    {
        QTest::addColumn<int>("stored_apogee_m");
        QTest::addColumn<float>("stored_baseline_hpa");
        QTest::addColumn<int>("baseline_x10");
        QTest::addColumn<int>("used_apogee_m");
        QTest::addColumn<int>("duration_s");
        QTest::addColumn<int>("sample_count");
        QTest::addColumn<QStringList>("warnings");

        // A NaN fails every ordered comparison, so a range check that merely looks for too small
        // or too large would let it through.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // 1013.25 times 10 is 10132.5, truncated to 10132, the same number the replaced rows
        // expect.
        QTest::newRow("standard pressure")
            << 1000 << 1013.25f << 10132 << 1000 << 60 << 100 << QStringList();
        // As a float 1013.3 is about 1013.29999. Multiplied as a double it gives 10132.9999 and
        // truncates to 10132; a float product would round to 10133.
        QTest::newRow("widened before scaling")
            << 150 << 1013.3f << 10132 << 150 << 45 << 90 << QStringList();
        QTest::newRow("just above 300")
            << 100 << 300.1f << 3001 << 100 << 20 << 40 << QStringList();
        QTest::newRow("just below 1200")
            << 100 << 1199.9f << 11999 << 100 << 20 << 40 << QStringList();
        // Both limits are exclusive: 300 and 1200 themselves are replaced, while 300.1 and 1199.9
        // are kept.
        QTest::newRow("300 replaced")
            << 100 << 300.0f << 10132 << 100 << 20 << 40
            << QStringList{"Uyarı: Baseline pressure geçersiz (300.0 hPa)"};
        QTest::newRow("1200 replaced")
            << 100 << 1200.0f << 10132 << 100 << 20 << 40
            << QStringList{"Uyarı: Baseline pressure geçersiz (1200.0 hPa)"};
        QTest::newRow("negative zero replaced")
            << 100 << -0.0f << 10132 << 100 << 20 << 40
            << QStringList{"Uyarı: Baseline pressure geçersiz (-0.0 hPa)"};
        QTest::newRow("not a number replaced")
            << 100 << nan << 10132 << 100 << 20 << 40
            << QStringList{"Uyarı: Baseline pressure geçersiz (nan hPa)"};
        QTest::newRow("infinity replaced")
            << 100 << inf << 10132 << 100 << 20 << 40
            << QStringList{"Uyarı: Baseline pressure geçersiz (inf hPa)"};
        QTest::newRow("minus infinity replaced")
            << 100 << -inf << 10132 << 100 << 20 << 40
            << QStringList{"Uyarı: Baseline pressure geçersiz (-inf hPa)"};
        QTest::newRow("apogee 20000 kept")
            << 20000 << 1000.0f << 10000 << 20000 << 1333 << 100 << QStringList();
        QTest::newRow("apogee 20001 replaced") << 20001 << 1000.0f << 10000 << 1000 << 60 << 100
                                               << QStringList{"Uyarı: Apogee çok yüksek (20001 m)"};
        // Both warnings appear, pressure first; the comparison of the lists depends on that order.
        QTest::newRow("both replaced")
            << 65535 << 50.0f << 10132 << 1000 << 60 << 100
            << QStringList{"Uyarı: Baseline pressure geçersiz (50.0 hPa)",
                           "Uyarı: Apogee çok yüksek (65535 m)"};
    }
    void arduino_summary_header()
    {
        QFETCH(int, stored_apogee_m);
        QFETCH(float, stored_baseline_hpa);
        QFETCH(int, used_apogee_m);
        QFETCH(int, sample_count);
        QFETCH(QStringList, warnings);

        EEPROMParser parser(3);
        const CapturedDecode decoded =
            decode_captured(parser, arduino_summary(static_cast<std::uint16_t>(stored_apogee_m),
                                                    stored_baseline_hpa));
        // Must hold before the header is dereferenced below.
        QVERIFY(decoded.result.first);
        const FlightHeader &header = *decoded.result.first;
        QCOMPARE(header.magic, ARDUINO_MAGIC);
        // QTEST fetches the expected value by column name, which is why this column has no QFETCH
        // above.
        QTEST(header.baseline_x10, "baseline_x10");
        QCOMPARE(header.phases, 4);
        QCOMPARE(header.max_alt_cm, used_apogee_m * 100);
        QCOMPARE(header.altitude_apogee_cm, used_apogee_m * 100);
        QTEST(header.duration_s, "duration_s");
        // The synthesized samples are not counted in the header, since the summary stored none.
        QCOMPARE(header.record_count, 0);
        QCOMPARE(header.velocity_apogee_cm, 0);
        QCOMPARE(decoded.result.second.size(), qsizetype(sample_count));

        const QStringList printed_warnings = decoded.lines.filter(QStringLiteral("Uyarı: "));
        QCOMPARE(printed_warnings, warnings);
        // Four lines are printed for any summary, plus one per warning, so an unexpected extra
        // line fails here.
        QCOMPARE(decoded.lines.size(), 4 + warnings.size());
        // This line shows the values as stored, before any replacement.
        QCOMPARE(decoded.lines.value(1),
                 format_text("Arduino veriler: Apogee={}m, Baseline={:.1f}hPa", stored_apogee_m,
                             double(stored_baseline_hpa)));
    }

    // Values that a dump cannot hold but a direct call can: no overflow, no undefined cast.
    void extreme_profile_inputs_stay_defined_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("largest int") << std::numeric_limits<int>::max();
        QTest::newRow("smallest int") << std::numeric_limits<int>::min();
        QTest::newRow("minus one") << -1;
    }
    void extreme_profile_inputs_stay_defined()
    {
        QFETCH(int, value);
        EEPROMParser parser(6);
        ConsoleCapture capture;
        FlightHeader header = header_with(value, value);
        // Runs before the other builder, which overwrites duration_s and would take the extreme
        // duration away.
        const QList<FlightRecord> minimal = parser._create_minimal_flight_data(header);
        const QList<FlightRecord> arduino = parser._create_arduino_flight_profile(header, value);
        QVERIFY(!minimal.isEmpty());
        QVERIFY(!arduino.isEmpty());
        for (const QList<FlightRecord> *profile : {&minimal, &arduino}) {
            for (const FlightRecord &record : *profile) {
                QVERIFY(record.alt_cm >= 0);
                QVERIFY(record.velocity_ms >= -127 && record.velocity_ms <= 127);
                QVERIFY(record.phase >= 2 && record.phase <= 6);
                QVERIFY(std::isfinite(record.time_s) && record.time_s >= 0);
            }
        }
        // The builder must leave a usable duration even for a negative apogee.
        QVERIFY(header.duration_s > 0);
    }
};

QTEST_APPLESS_MAIN(TestSynthesizedProfiles)
#include "test_synthesized_profiles.moc"
