#pragma once

#include <cstdint>

namespace tavorin {

// The summary of one flight, values exactly as decoded (dump widths are widened to 32 bits:
// summaries synthesised from an Arduino dump carry apogees of up to 2,000,000 cm).
struct FlightHeader {
    std::uint32_t magic = 0;
    std::int32_t baseline_x10 = 0;       // 0.1 hPa
    std::int32_t phases = 0;             // count
    std::int32_t max_alt_cm = 0;         // cm
    std::int32_t duration_s = 0;         // whole seconds
    std::int32_t record_count = 0;       // as the altimeter claims
    std::int32_t velocity_apogee_cm = 0; // cm/s
    std::int32_t altitude_apogee_cm = 0; // cm

    double baseline_pressure() const { return baseline_x10 / 10.0; }         // hPa
    double max_altitude_m() const { return max_alt_cm / 100.0; }             // m
    double altitude_apogee_m() const { return altitude_apogee_cm / 100.0; }  // m
    double velocity_apogee_ms() const { return velocity_apogee_cm / 100.0; } // m/s
    // The pressure at apogee by the altimeter's linear rule of thumb: 0.12 hPa less per metre.
    double apogee_pressure_hpa() const { return baseline_pressure() - max_altitude_m() * 0.12; }
};

} // namespace tavorin
