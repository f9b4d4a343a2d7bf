/*
 * Derives the key figures of one flight from its sampled altitudes and velocities and its list of
 * named events. comparison_figures finds the apogee first, then the event times, and gets the
 * descent rates from altitudes interpolated at those times. A figure whose inputs are missing
 * stays empty, and the helpers pass that absence along.
 */
#include "flight/comparison_figures.h"

#include <algorithm>
#include <cmath>

namespace tavorin {
namespace {

std::optional<double> event_time(const ComparisonFlight &flight, const char *name, int occurrence)
{
    int seen = 0;
    for (const ComparisonEvent &event : flight.events) {
        // The counter moves only on a matching name, so occurrence 0 is the first match and 1 the
        // second.
        if (event.name == QLatin1String(name) && seen++ == occurrence)
            return event.time_s;
    }
    return std::nullopt;
}

std::optional<double> difference(std::optional<double> later, std::optional<double> earlier)
{
    if (!later || !earlier)
        return std::nullopt;
    return *later - *earlier;
}

// Metres fallen per second between two times; none when either altitude is unknown.
std::optional<double> descent_rate(const ComparisonFlight &flight, std::optional<double> from_s,
                                   std::optional<double> to_s)
{
    // Also keeps the divisor below positive.
    if (!from_s || !to_s || *to_s <= *from_s)
        return std::nullopt;
    const std::optional<double> from_m = comparison_altitude_at(flight, *from_s);
    const std::optional<double> to_m = comparison_altitude_at(flight, *to_s);
    if (!from_m || !to_m)
        return std::nullopt;
    // Falling from 500 m at 20 s to 100 m at 60 s gives 10; a climb gives a negative rate.
    return (*from_m - *to_m) / (*to_s - *from_s);
}

} // namespace

std::optional<double> comparison_altitude_at(const ComparisonFlight &flight, double time_s)
{
    const QList<double> &times = flight.time_s;
    // Times outside the samples are not extrapolated. The search below needs the times in
    // ascending order.
    if (times.isEmpty() || !std::isfinite(time_s) || time_s < times.first() ||
        time_s > times.last())
        return std::nullopt;
    const qsizetype j = std::lower_bound(times.cbegin(), times.cend(), time_s) - times.cbegin();
    if (j >= times.size())
        return std::nullopt;
    if (times[j] == time_s || j == 0)
        return flight.altitude_m[j];
    // Here the time lies strictly between two samples, so the divisor is not zero. With 10 m at 2
    // s and 30 m at 4 s, 3 s gives a share of 0.5 and 20 m.
    const double share = (time_s - times[j - 1]) / (times[j] - times[j - 1]);
    return flight.altitude_m[j - 1] + share * (flight.altitude_m[j] - flight.altitude_m[j - 1]);
}

ComparisonFigures comparison_figures(const ComparisonFlight &flight)
{
    ComparisonFigures figures;
    qsizetype apogee = -1;
    for (qsizetype i = 0; i < flight.altitude_m.size(); ++i) {
        // The strict comparison keeps the first of several equal peaks.
        if (apogee < 0 || flight.altitude_m[i] > flight.altitude_m[apogee])
            apogee = i;
    }
    if (apogee < 0)
        return figures;
    figures.apogee_m = flight.altitude_m[apogee];
    const double apogee_s = flight.time_s[apogee];
    figures.time_to_apogee_s = difference(apogee_s, flight.lift_off_time_s);
    figures.boost_time_s = difference(event_time(flight, "BURNOUT", 0), flight.lift_off_time_s);

    // Includes the apogee sample itself and stops early when there are fewer velocities than
    // altitudes.
    const qsizetype ascent_end = std::min(apogee + 1, flight.velocity_ms.size());
    for (qsizetype i = 0; i < ascent_end; ++i) {
        const double velocity = flight.velocity_ms[i];
        if (std::isfinite(velocity) &&
            (!figures.max_ascent_velocity_ms || velocity > *figures.max_ascent_velocity_ms))
            figures.max_ascent_velocity_ms = velocity;
    }

    std::optional<double> drogue_s = event_time(flight, "DROGUE", 0);
    std::optional<double> main_s = event_time(flight, "MAIN", 0);
    // Without a DROGUE event, the first generic deployment stands for the drogue and the second
    // for the main, unless a MAIN event exists.
    if (!drogue_s) {
        drogue_s = event_time(flight, "RECOVERY_DEVICE_DEPLOYMENT", 0);
        if (!main_s)
            main_s = event_time(flight, "RECOVERY_DEVICE_DEPLOYMENT", 1);
    }
    std::optional<double> landing_s = event_time(flight, "LANDING", 0);
    if (!landing_s)
        landing_s = event_time(flight, "GROUND_HIT", 0);
    figures.flight_time_s = difference(landing_s, flight.lift_off_time_s);
    // Without a landing event the descent rates run to the last sample, while the flight time
    // stays empty.
    const std::optional<double> end_s = landing_s ? landing_s : flight.time_s.last();
    figures.drogue_descent_rate_ms = descent_rate(flight, drogue_s, main_s ? main_s : end_s);
    figures.main_descent_rate_ms = descent_rate(flight, main_s, end_s);
    return figures;
}

} // namespace tavorin
