#pragma once

// The analysis page's figures for a compared flight, as far as its samples and events allow.

#include "flight/comparison_flight.h"

#include <optional>

namespace tavorin {

struct ComparisonFigures {
    std::optional<double> apogee_m;               // the highest finite altitude
    std::optional<double> time_to_apogee_s;       // from lift-off
    std::optional<double> boost_time_s;           // BURNOUT less lift-off
    std::optional<double> max_ascent_velocity_ms; // the velocity column up to the apogee
    // Mean rates between events, positive downward: drogue (DROGUE, else the first
    // RECOVERY_DEVICE_DEPLOYMENT) to main (MAIN, else the second deployment) or to landing;
    // main to landing (LANDING or GROUND_HIT, else the last sample).
    std::optional<double> drogue_descent_rate_ms;
    std::optional<double> main_descent_rate_ms;
    std::optional<double> flight_time_s; // landing less lift-off
};

ComparisonFigures comparison_figures(const ComparisonFlight &flight);

// The altitude at `time_s`, straight between the samples around it; none outside them.
std::optional<double> comparison_altitude_at(const ComparisonFlight &flight, double time_s);

} // namespace tavorin
