#pragma once

#include <cstdint>

namespace tavorin {

// One sample of a flight.
struct FlightRecord {
    double time_s = 0.0;          // seconds since the first sample
    std::int32_t alt_cm = 0;      // cm
    std::int32_t velocity_ms = 0; // whole m/s (not cm/s like the header's apogee velocity)
    std::int32_t phase = 0;       // FlightPhases code

    double altitude_m() const { return alt_cm / 100.0; }
    double velocity_ms_float() const { return static_cast<double>(velocity_ms); }
};

} // namespace tavorin
