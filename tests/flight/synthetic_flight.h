#pragma once

// Flights made of straight stretches, one phase each, for the analysis tests and benchmark.

#include "flight/flight.h"

#include <QList>
#include <cstdint>
#include <random>

namespace tavorin::test {

struct Stretch {
    int phase = 0;
    int samples = 0;
    std::int32_t climb_cm_per_sample = 0; // added before each sample of the stretch
    std::int32_t velocity_ms = 0;
};

// Samples at rate_hz from t = 0, altitude continuing from stretch to stretch from 0. With
// noise_cm > 0 each altitude gets a uniform error in [-noise_cm, noise_cm] (fixed seed).
inline Flight stretched_flight(const QList<Stretch> &stretches, double rate_hz, int noise_cm = 0,
                               std::uint32_t seed = 7)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> noise(-noise_cm, noise_cm);
    Flight flight;
    std::int64_t alt_cm = 0;
    for (const Stretch &stretch : stretches) {
        for (int i = 0; i < stretch.samples; ++i) {
            alt_cm += stretch.climb_cm_per_sample;
            const auto index = static_cast<double>(flight.records.size());
            const int error_cm = noise_cm > 0 ? noise(engine) : 0;
            flight.records.append({index / rate_hz, static_cast<std::int32_t>(alt_cm + error_cm),
                                   stretch.velocity_ms, stretch.phase});
        }
    }
    flight.header.duration_s = static_cast<std::int32_t>(flight.records.size() / rate_hz);
    return flight;
}

// A whole flight at 10 Hz: 5 samples on the pad, 1 s of boost at 50 m/s, 2 s coasting at 20 m/s,
// 2 apogee samples at 90 m, 3 s under drogue at 20 m/s, 6 s under main at 5 m/s, 5 on the ground.
inline QList<Stretch> whole_flight_stretches()
{
    return {{1, 5, 0, 0},       {2, 10, 500, 50}, {3, 20, 200, 20}, {4, 2, 0, 0},
            {5, 30, -200, -20}, {6, 60, -50, -5}, {7, 5, 0, 0}};
}

} // namespace tavorin::test
