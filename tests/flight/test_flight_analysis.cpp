// Events and figures of synthetic flights: exact for exact data, within a stated tolerance for
// noisy data.

#include "flight/eeprom_parser.h"
#include "flight/flight_analysis.h"
#include "support/dump_builder.h"
#include "synthetic_flight.h"

#include <QtTest>
#include <cmath>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Expected events as (kind, time s, altitude m); a kind not listed must be absent.
struct ExpectedEvent {
    FlightEventKind kind;
    double time_s;
    double altitude_m;
};

// Expected figures; NaN marks one that must be absent.
struct ExpectedFigures {
    // Each field starts as NaN, so a row that sets only some figures also asserts that the others
    // are absent. A bare ExpectedFigures{} demands that no figure is given.
    double apogee_m = NAN;
    double time_to_apogee_s = NAN;
    double boost_time_s = NAN;
    double max_ascent_velocity_ms = NAN;
    // Descent figures are positive speeds, although the samples under them carry negative
    // velocities: a recorded -5 m/s is expected here as 5.0.
    double max_descent_speed_ms = NAN;
    double drogue_descent_rate_ms = NAN;
    double main_descent_rate_ms = NAN;
    double landing_speed_ms = NAN;
    double flight_time_s = NAN;
};

} // namespace

// These specialise a Qt template and so must stand at global scope, which is why the unnamed
// namespace is closed before them and opened again after. They let the types travel through the
// columns of analysis_data().
Q_DECLARE_METATYPE(tavorin::Flight)
Q_DECLARE_METATYPE(QList<ExpectedEvent>)
Q_DECLARE_METATYPE(ExpectedFigures)

namespace {

// A NaN expectation turns the check round: the figure must then have no value. It is tested first
// because a comparison with NaN is false whatever the tolerance, so an absent figure could not
// pass otherwise.
bool near(const std::optional<double> &actual, double expected, double tolerance)
{
    if (std::isnan(expected))
        return !actual.has_value();
    return actual.has_value() && std::fabs(*actual - expected) <= tolerance;
}

// Seventeen significant digits tell any two doubles apart. With the default six, a figure that
// misses by just over 1e-9 would print the same as the expected one.
QString shown(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("absent");
}

// Works on its own copy, so the caller's list stays whole for the next row. Stretches are
// relative: dropping one moves all later samples earlier by its duration and shifts their altitude
// by its climb or fall.
QList<Stretch> without_phase(QList<Stretch> stretches, int phase)
{
    stretches.removeIf([phase](const Stretch &stretch) { return stretch.phase == phase; });
    return stretches;
}

ExpectedFigures whole_flight_figures()
{
    // Times count from lift-off at 0.5 s: apogee 3.5 - 0.5 = 3.0, burnout 1.5 - 0.5 = 1.0, landing
    // 12.7 - 0.5 = 12.2. Speeds are the altitude step over 0.1 s, so 5 m a sample under power
    // gives 50 m/s and 2 m a sample under drogue gives 20 m/s.
    ExpectedFigures figures;
    figures.apogee_m = 90.0;
    figures.time_to_apogee_s = 3.0;
    figures.boost_time_s = 1.0;
    figures.max_ascent_velocity_ms = 50.0;
    figures.max_descent_speed_ms = 20.0;
    figures.drogue_descent_rate_ms = 20.0;
    figures.main_descent_rate_ms = 5.0;
    figures.landing_speed_ms = 5.0;
    figures.flight_time_s = 12.2;
    return figures;
}

QList<ExpectedEvent> whole_flight_events()
{
    // Valid for 10 Hz only. Each event sits on the first sample of its phase, whose altitude
    // already includes one step of that phase: coasting starts at 52 m, one 2 m step above the 50
    // + ... climb's end, and the drogue at 90 - 2 = 88 m.
    return {{FlightEventKind::LiftOff, 0.5, 5.0}, {FlightEventKind::Burnout, 1.5, 52.0},
            {FlightEventKind::Apogee, 3.5, 90.0}, {FlightEventKind::Drogue, 3.7, 88.0},
            {FlightEventKind::Main, 6.7, 29.5},   {FlightEventKind::Landing, 12.7, 0.0}};
}

// Leaves room for floating-point rounding only. It also serves as a marker: analysis() compares a
// row's tolerance with it to tell exact rows from noisy ones.
constexpr double EXACT = 1e-9;

} // namespace

// Most cases are rows of analysis_data(), each a flight built from stretches together with the
// events and figures worked out by hand, and analysis() runs once for each row. The rows derive
// their expectations from the whole flight by changing just what the missing phase affects. The
// later tests cover what a table row cannot express.
class TestFlightAnalysis : public QObject {
    Q_OBJECT

private slots:
    void analysis_data()
    {
        QTest::addColumn<Flight>("flight");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<QList<ExpectedEvent>>("events");
        QTest::addColumn<ExpectedFigures>("figures");
        QTest::addColumn<double>("tolerance");

        const QList<Stretch> whole = whole_flight_stretches();
        QTest::newRow("every phase") << stretched_flight(whole, 10) << 10.0 << whole_flight_events()
                                     << whole_flight_figures() << EXACT;

        {
            // Without powered flight nothing is timed from lift-off.
            QList<ExpectedEvent> events = whole_flight_events();
            // Lift-off leaves the list before the shift. The ten powered samples that are gone
            // lasted 1.0 s and climbed 50 m, so what remains comes that much earlier and lower,
            // and landing is expected at -50 m.
            events.removeFirst();
            for (ExpectedEvent &event : events) {
                event.time_s -= 1.0;
                event.altitude_m -= 50.0;
            }
            ExpectedFigures figures = whole_flight_figures();
            figures.apogee_m = 40.0;
            figures.time_to_apogee_s = NAN;
            figures.boost_time_s = NAN;
            // With the powered samples gone the fastest climb left is coasting, 2 m in 0.1 s.
            figures.max_ascent_velocity_ms = 20.0;
            figures.flight_time_s = NAN;
            // Main descent from 40 - 2 - 58 m ends below the pad: only its slope is asked.
            QTest::newRow("no lift-off") << stretched_flight(without_phase(whole, 2), 10) << 10.0
                                         << events << figures << EXACT;
        }
        {
            // Without an apogee sample the highest sample is the apogee: the last coasting one.
            QList<ExpectedEvent> events = whole_flight_events();
            events[2] = {FlightEventKind::Apogee, 3.4, 90.0};
            // The two removed apogee samples lasted 0.2 s at constant altitude, so the events
            // after apogee move in time only. The apogee itself moves back by one sample, from 3.5
            // to 3.4 s, and keeps its 90 m.
            for (int i = 3; i < events.size(); ++i)
                events[i].time_s -= 0.2;
            ExpectedFigures figures = whole_flight_figures();
            figures.time_to_apogee_s = 2.9;
            figures.flight_time_s = 12.0;
            QTest::newRow("no apogee phase") << stretched_flight(without_phase(whole, 4), 10)
                                             << 10.0 << events << figures << EXACT;
        }
        {
            QList<ExpectedEvent> events = whole_flight_events();
            // The flight now ends while still under main. Both descent rates can still be
            // measured, but the landing speed and the flight time need a landing event and must be
            // absent.
            events.removeLast();
            ExpectedFigures figures = whole_flight_figures();
            figures.landing_speed_ms = NAN;
            figures.flight_time_s = NAN;
            QTest::newRow("no landing") << stretched_flight(without_phase(whole, 7), 10) << 10.0
                                        << events << figures << EXACT;
        }
        {
            // Under drogue only: no main rate; landing read from drogue samples.
            QList<Stretch> stretches = without_phase(whole, 6);
            // Index 4 is the drogue stretch, and it stays there because the removed main stretch
            // came after it. The 45 samples last 4.5 s from 3.7 s, which puts landing at 8.2 s and
            // the flight time at 8.2 - 0.5 = 7.7 s.
            stretches[4].samples = 45; // 90 m - 45 * 2 m reaches the ground
            QList<ExpectedEvent> events = whole_flight_events();
            events.removeAt(4);
            events.last() = {FlightEventKind::Landing, 8.2, 0.0};
            ExpectedFigures figures = whole_flight_figures();
            figures.main_descent_rate_ms = NAN;
            figures.landing_speed_ms = 20.0;
            figures.flight_time_s = 7.7;
            QTest::newRow("no main")
                << stretched_flight(stretches, 10) << 10.0 << events << figures << EXACT;
        }
        {
            ExpectedFigures figures;
            figures.apogee_m = 3.0;
            figures.time_to_apogee_s = 0.0; // lift-off is its own highest sample
            // A single sample has no slope, so this 7 can come only from the velocity stored in
            // the record, the last number of the stretch.
            figures.max_ascent_velocity_ms = 7.0;
            QTest::newRow("one sample")
                << stretched_flight({{2, 1, 300, 7}}, 200) << 200.0
                << QList<ExpectedEvent>{{FlightEventKind::LiftOff, 0.0, 3.0},
                                        {FlightEventKind::Apogee, 0.0, 3.0}}
                << figures << EXACT;
        }
        QTest::newRow("no records")
            << Flight{} << 200.0 << QList<ExpectedEvent>{} << ExpectedFigures{} << EXACT;
        {
            // At 2 Hz the last second holds two samples: the last five before landing are read.
            const QList<Stretch> slow = {
                {2, 4, 1000, 20}, {4, 1, 0, 0}, {6, 8, -250, -5}, {7, 2, 0, 0}};
            // Samples are 0.5 s apart. Four steps of 10 m reach 40 m at 1.5 s, the apogee sample
            // follows at 2.0 s, and eight steps of -2.5 m end at 20 m, where landing comes at 6.5
            // s. The five samples before it fall 2.5 m per 0.5 s, hence 5 m/s. No coasting phase
            // means no burnout, so the boost time stays absent.
            ExpectedFigures figures;
            figures.apogee_m = 40.0;
            figures.time_to_apogee_s = 2.0;
            figures.max_ascent_velocity_ms = 20.0;
            figures.max_descent_speed_ms = 5.0;
            figures.main_descent_rate_ms = 5.0;
            figures.landing_speed_ms = 5.0;
            figures.flight_time_s = 6.5;
            QTest::newRow("low rate landing")
                << stretched_flight(slow, 2) << 2.0
                << QList<ExpectedEvent>{{FlightEventKind::LiftOff, 0.0, 10.0},
                                        {FlightEventKind::Apogee, 2.0, 40.0},
                                        {FlightEventKind::Main, 2.5, 37.5},
                                        {FlightEventKind::Landing, 6.5, 20.0}}
                << figures << EXACT;
        }
        {
            // ±0.5 m of noise on every altitude: slopes within 0.3 m/s (about five standard
            // errors for the drogue's 30 samples), altitudes within the noise.
            ExpectedFigures figures = whole_flight_figures();
            figures.apogee_m = 90.0;
            figures.landing_speed_ms = NAN; // ten samples only: see the next row
            Flight noisy = stretched_flight(whole, 10, 50);
            QList<ExpectedEvent> events = whole_flight_events();
            QTest::newRow("noise") << noisy << 10.0 << events << figures << 0.6;
        }
    }
    void analysis()
    {
        QFETCH(Flight, flight);
        QFETCH(double, rate_hz);
        QFETCH(QList<ExpectedEvent>, events);
        QFETCH(ExpectedFigures, figures);
        QFETCH(double, tolerance);

        const FlightAnalysis analysis = analyse_flight(flight, rate_hz);
        const QList<FlightEvent> found = analysis.events();
        QCOMPARE(found.size(), events.size());
        // The sizes were compared first, and a failed QCOMPARE leaves the function, so found[i]
        // stays in range. The order of the events is part of the check.
        for (qsizetype i = 0; i < events.size(); ++i) {
            QCOMPARE(int(found[i].kind), int(events[i].kind));
            // Times keep the exact tolerance even in the noisy row, because the noise touches
            // altitudes and not sample times.
            QVERIFY2(std::fabs(found[i].time_s - events[i].time_s) <= EXACT,
                     qPrintable(QString::number(found[i].time_s)));
            QVERIFY2(std::fabs(found[i].altitude_m - events[i].altitude_m) <= tolerance,
                     qPrintable(QString::number(found[i].altitude_m)));
        }

        const FlightFigures &got = analysis.figures;
        // A failed QVERIFY2 returns from the lambda alone, so the remaining figures are still
        // checked and one run shows all that are off.
        const auto check = [&](const char *name, const std::optional<double> &actual,
                               double expected, double allowed) {
            QVERIFY2(near(actual, expected, allowed),
                     qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(QLatin1String(name), shown(actual))
                                    .arg(expected, 0, 'g', 17)));
        };
        check("apogee_m", got.apogee_m, figures.apogee_m, tolerance);
        // The tolerance is converted along with the value, so both checks are equally strict: 90 m
        // is about 295.28 ft. An expected NaN stays NaN after the division and still demands an
        // absent figure.
        check("apogee_ft", got.apogee_ft, figures.apogee_m / 0.3048, tolerance / 0.3048);
        check("time_to_apogee_s", got.time_to_apogee_s, figures.time_to_apogee_s, EXACT);
        check("boost_time_s", got.boost_time_s, figures.boost_time_s, EXACT);
        // Both peak speeds stay exact under noise too, since they come from the recorded
        // velocities and not from differences between noisy altitudes.
        check("max_ascent", got.max_ascent_velocity_ms, figures.max_ascent_velocity_ms, EXACT);
        check("max_descent", got.max_descent_speed_ms, figures.max_descent_speed_ms, EXACT);
        const double slope_tolerance = tolerance == EXACT ? EXACT : 0.3;
        check("drogue_rate", got.drogue_descent_rate_ms, figures.drogue_descent_rate_ms,
              slope_tolerance);
        check("main_rate", got.main_descent_rate_ms, figures.main_descent_rate_ms, slope_tolerance);
        // In an exact row NaN means that the landing speed must be absent. In a noisy row it means
        // that the figure is left out of the comparison, as ten samples are too few for the 0.3
        // m/s allowed there.
        if (tolerance == EXACT || !std::isnan(figures.landing_speed_ms))
            check("landing_speed", got.landing_speed_ms, figures.landing_speed_ms, slope_tolerance);
        check("flight_time_s", got.flight_time_s, figures.flight_time_s, EXACT);
    }

    // One wild sample under drogue moves the least-squares rate far less than it moves the
    // rate between two neighbouring samples.
    void one_noisy_sample_does_not_decide_the_rate()
    {
        Flight flight = stretched_flight(whole_flight_stretches(), 10);
        // 5 ground, 10 powered, 20 coasting and 2 apogee samples come before the drogue's 30. The
        // chosen one lies half a step from their middle, where it has little pull: 10 m there
        // tilts a line fitted through all 30 by about 0.02 m/s, while the rate to its neighbour
        // changes by 100 m/s.
        const qsizetype middle_of_drogue = 37 + 15;
        flight.records[middle_of_drogue].alt_cm += 1000; // 10 m off
        const FlightAnalysis analysis = analyse_flight(flight, 10);
        QVERIFY(analysis.figures.drogue_descent_rate_ms.has_value());
        QVERIFY(std::fabs(*analysis.figures.drogue_descent_rate_ms - 20.0) < 0.2);
    }

    void landing_speed_over_noise_stays_near()
    {
        // The last second holds ten samples; ±0.2 m of noise keeps the slope within 1 m/s.
        const Flight noisy = stretched_flight(whole_flight_stretches(), 10, 20, 11);
        // Ten samples 0.1 s apart bound the error. Even the worst arrangement of ±0.2 m tilts a
        // least-squares line by 0.2 * 2.5 / 0.825, about 0.61 m/s, so the limit of 1.0 does not
        // hang on the particular noise.
        const FlightAnalysis analysis = analyse_flight(noisy, 10);
        QVERIFY(analysis.figures.landing_speed_ms.has_value());
        QVERIFY2(std::fabs(*analysis.figures.landing_speed_ms - 5.0) < 1.0,
                 qPrintable(QString::number(*analysis.figures.landing_speed_ms)));
    }

    void sample_rate_check_is_a_figure()
    {
        const Flight flight = stretched_flight(whole_flight_stretches(), 10);
        const FlightAnalysis at_rate = analyse_flight(flight, 10);
        QVERIFY(at_rate.figures.sample_rate.has_value());
        QVERIFY(!at_rate.figures.sample_rate->mismatch);
        const FlightAnalysis too_fast = analyse_flight(flight, 200);
        QVERIFY(too_fast.figures.sample_rate->mismatch);
        // 132 / 13 is about 10.15 Hz: close to the 10 Hz the flight was made with, and far from
        // the 200 Hz passed in.
        QCOMPARE(too_fast.figures.sample_rate->fitting_rate_hz, 132.0 / 13.0);
    }

    // Samples made from a summary measured nothing but the summary's apogee.
    void a_summary_flight_has_only_its_measured_apogee()
    {
        EEPROMParser parser;
        parser.parse_eeprom_data(arduino_summary(850, 1009.6f), 200);
        const std::optional<Flight> flight = parser.flight();
        QVERIFY(flight && flight->records_synthesized);
        // The overshoot is checked first because it gives the test its force. If the made-up
        // samples peaked at 850 m, an analysis that took the highest sample would pass the apogee
        // check below as well.
        double synthesised_peak_m = 0;
        for (const FlightRecord &record : flight->records)
            synthesised_peak_m = std::max(synthesised_peak_m, record.altitude_m());
        QVERIFY(synthesised_peak_m > 851); // the made-up profile overshoots

        const FlightAnalysis analysis = analyse_flight(*flight, 200);
        QVERIFY(analysis.figures.from_summary);
        QCOMPARE(*analysis.figures.apogee_m, 850.0);
        QVERIFY(analysis.events().isEmpty());
        QVERIFY(!analysis.figures.drogue_descent_rate_ms && !analysis.figures.main_descent_rate_ms);
        QVERIFY(!analysis.figures.max_descent_speed_ms && !analysis.figures.landing_speed_ms);
        QVERIFY(!analysis.figures.max_ascent_velocity_ms && !analysis.figures.flight_time_s);
    }

    void event_labels_are_turkish()
    {
        QCOMPARE(flight_event_label(FlightEventKind::LiftOff), QStringLiteral("Kalkış"));
        QCOMPARE(flight_event_label(FlightEventKind::Landing), QStringLiteral("İniş"));
    }
};

QTEST_GUILESS_MAIN(TestFlightAnalysis)
#include "test_flight_analysis.moc"
