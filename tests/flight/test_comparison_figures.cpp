// A compared flight's figures from its samples and events, and its events' Turkish labels.

#include "flight/comparison_event_names.h"
#include "flight/comparison_figures.h"

#include <QtTest>
#include <limits>

using namespace tavorin;

// Lets a whole ComparisonFlight be a column of a data table; QFETCH gets it back by its exact
// type.
Q_DECLARE_METATYPE(tavorin::ComparisonFlight)

namespace {

// Stands for an unreadable velocity cell. NaN compares false with everything, so a maximum that
// did not skip it could come out wrong.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Up 10 m/s from lift-off at 1 s to the apogee of 100 m at 11 s, down 5 m/s to 60 m at 19 s,
// then 2 m/s to the ground at 49 s; on the ground to 60 s. The velocity cell at 5 s is NaN.
ComparisonFlight profile(QList<ComparisonEvent> events, bool with_velocity = true)
{
    // The samples are fixed at one per second, 61 in all, so rows differ only in their events and
    // in whether there is a velocity column. None of the event lists names an apogee, so the
    // apogee has to be found in the altitudes.
    ComparisonFlight flight;
    flight.name = "sim";
    flight.lift_off_time_s = 1.0;
    for (int t = 0; t <= 60; ++t) {
        double altitude = 0;
        double velocity = 0;
        if (t >= 1 && t <= 11) {
            altitude = 10.0 * (t - 1);
            // Velocity is already 0 in the apogee sample at 11 s, so the fastest ascent is the 10
            // m/s of the samples before it.
            velocity = t < 11 ? 10 : 0;
        } else if (t > 11 && t <= 19) {
            // At 19 s this gives 100 - 5 * 8 = 60 m, the altitude at which the next stretch
            // begins, so the profile has no jump.
            altitude = 100 - 5.0 * (t - 11);
            velocity = -5;
        } else if (t > 19 && t <= 49) {
            altitude = 60 - 2.0 * (t - 19);
            velocity = -2;
        }
        flight.time_s.append(t);
        flight.altitude_m.append(altitude);
        if (with_velocity)
            flight.velocity_ms.append(t == 5 ? NaN : velocity);
    }
    flight.events = std::move(events);
    return flight;
}

} // namespace

// Qt Test calls each function ending in _data first, then runs the test of the same name once for
// each row it added.
class TestComparisonFigures : public QObject {
    Q_OBJECT

private slots:
    void figures_from_samples_and_events_data()
    {
        // Column names and types must match the QFETCH calls in the test below. An empty optional
        // means that the figure must be absent, not 0.
        QTest::addColumn<ComparisonFlight>("flight");
        QTest::addColumn<std::optional<double>>("boost_s");
        QTest::addColumn<std::optional<double>>("ascent_ms");
        QTest::addColumn<std::optional<double>>("drogue_ms");
        QTest::addColumn<std::optional<double>>("main_ms");
        QTest::addColumn<std::optional<double>>("flight_s");
        using O = std::optional<double>;
        // Apogee 100 m at 11 s; 60 m at 19 s; ground at 49 s.
        QTest::newRow("recorded flight's names")
            << profile({{"BURNOUT", 3}, {"DROGUE", 11}, {"MAIN", 19}, {"LANDING", 49}}) << O(2)
            << O(10) << O(5) << O(2) << O(48);
        // Both deployments carry the same name, so their order alone tells drogue from main: (100
        // - 60) / (19 - 11) = 5 m/s, then 60 / (49 - 19) = 2 m/s. No burnout is named, so the
        // boost time is absent, while the ground hit still gives 49 - 1 = 48 s of flight.
        QTest::newRow("OpenRocket's deployments and ground hit")
            << profile({{"RECOVERY_DEVICE_DEPLOYMENT", 11},
                        {"RECOVERY_DEVICE_DEPLOYMENT", 19},
                        {"GROUND_HIT", 49}})
            << O() << O(10) << O(5) << O(2) << O(48);
        // Without a second deployment the drogue rate runs to the last sample at 60 s, 100 m in 49
        // s, time on the ground included. The flight time stays absent, as no event marks the
        // landing.
        QTest::newRow("one deployment: drogue to the last sample")
            << profile({{"RECOVERY_DEVICE_DEPLOYMENT", 11}}) << O() << O(10) << O(100.0 / 49) << O()
            << O();
        QTest::newRow("no events, no velocity column")
            << profile({}, false) << O() << O() << O() << O() << O();
    }
    void figures_from_samples_and_events()
    {
        QFETCH(ComparisonFlight, flight);
        QFETCH(std::optional<double>, boost_s);
        QFETCH(std::optional<double>, ascent_ms);
        QFETCH(std::optional<double>, drogue_ms);
        QFETCH(std::optional<double>, main_ms);
        QFETCH(std::optional<double>, flight_s);
        const ComparisonFigures figures = comparison_figures(flight);
        // Apogee and time to apogee are the same in every row, 100 m and 11 - 1 = 10 s, even with
        // no events and no velocities.
        QCOMPARE(figures.apogee_m, std::optional<double>(100));
        QCOMPARE(figures.time_to_apogee_s, std::optional<double>(10));
        QCOMPARE(figures.boost_time_s, boost_s);
        QCOMPARE(figures.max_ascent_velocity_ms, ascent_ms);
        // Presence is compared first, so that the dereference below cannot reach an empty
        // optional. The value is compared loosely because 100 / 49 has no exact binary form.
        QCOMPARE(figures.drogue_descent_rate_ms.has_value(), drogue_ms.has_value());
        if (drogue_ms)
            QVERIFY(qFuzzyCompare(*figures.drogue_descent_rate_ms, *drogue_ms));
        QCOMPARE(figures.main_descent_rate_ms, main_ms);
        QCOMPARE(figures.flight_time_s, flight_s);
    }

    void without_lift_off_or_samples_figures_are_absent()
    {
        // Time to apogee is counted from lift-off and goes away with it; the apogee altitude needs
        // only samples. A flight without samples gives no apogee rather than 0 m.
        ComparisonFlight flight = profile({});
        flight.lift_off_time_s.reset();
        QCOMPARE(comparison_figures(flight).time_to_apogee_s, std::optional<double>());
        QCOMPARE(comparison_figures(flight).apogee_m, std::optional<double>(100));
        QCOMPARE(comparison_figures(ComparisonFlight()).apogee_m, std::optional<double>());
    }

    void event_labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("lift-off") << "LIFTOFF"
                                  << "Kalkış";
        QTest::newRow("burnout") << "BURNOUT"
                                 << "Yanma sonu";
        QTest::newRow("apogee") << "APOGEE"
                                << "Apogee";
        QTest::newRow("drogue") << "DROGUE"
                                << "Drogue";
        QTest::newRow("main") << "MAIN"
                              << "Ana paraşüt";
        QTest::newRow("landing") << "LANDING"
                                 << "İniş";
        QTest::newRow("ground hit") << "GROUND_HIT"
                                    << "İniş";
        // Names outside the known set are shown unchanged, so an event special to one simulator
        // still gets a label.
        QTest::newRow("a simulator's own") << "LAUNCHROD"
                                           << "LAUNCHROD";
        QTest::newRow("lower case is not a known name") << "apogee"
                                                        << "apogee";
    }
    void event_labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(comparison_event_label(name), label);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestComparisonFigures)
#include "test_comparison_figures.moc"
