#pragma once

// The steps of the flight's analysis that both analyse_flight (over stored records) and the
// one-pass walk over a dump's slots take, so the two give the same figures bit for bit.

#include "flight/flight_analysis.h"
#include "flight/internal/least_squares.h"

#include <QtGlobal>
#include <optional>

namespace tavorin {

// The last second before landing is read for the landing speed; with fewer samples than this
// in it (a low rate), this many samples before landing are read instead.
inline constexpr double LANDING_WINDOW_S = 1.0;
inline constexpr qsizetype LANDING_MIN_SAMPLES = 5;

// Minus the fitted slope: a descent's rate, positive downwards. None without a slope.
inline std::optional<double> descent_rate(const SlopeFit &fit)
{
    const std::optional<double> slope = fit.slope();
    if (!slope)
        return std::nullopt;
    return -*slope;
}

// The time from `earlier` to `later`, s; none unless both happened.
inline std::optional<double> difference(const std::optional<FlightEvent> &later,
                                        const std::optional<FlightEvent> &earlier)
{
    if (!later || !earlier)
        return std::nullopt;
    return later->time_s - earlier->time_s;
}

} // namespace tavorin
