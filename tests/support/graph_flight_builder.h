#pragma once

#include <QList>
#include <algorithm>
#include <cmath>
#include <random>

namespace tavorin::test {

// The four parallel lists the flight graph plots.
struct GraphFlight {
    QList<double> times;
    QList<double> altitudes;
    QList<double> velocities;
    QList<int> phases;
};

// A plausible flight of `samples` evenly spaced samples over `duration_s`: ground, powered
// ascent, coast to an apogee near 1000 m, drogue and main descent, landed. Altitudes are whole
// centimetres and velocities whole metres per second, as the altimeter records them. `noise_m`
// adds a reproducible jitter of up to that many metres to every altitude.
inline GraphFlight make_graph_flight(qsizetype samples, double duration_s = 120.0,
                                     double noise_m = 0.0, unsigned seed = 7)
{
    // Phase boundaries as shares of the duration, and the phase code that starts there.
    struct Stage {
        double start_share;
        int phase;
    };
    static constexpr Stage STAGES[] = {{0.00, 1}, {0.05, 2}, {0.10, 3}, {0.30, 4},
                                       {0.31, 5}, {0.60, 6}, {0.95, 7}};
    const auto altitude_at = [](double u) {
        if (u < 0.05)
            return 0.0;
        if (u < 0.10)
            return 300.0 * std::pow((u - 0.05) / 0.05, 2.0);
        if (u < 0.305) {
            const double s = (u - 0.10) / 0.205; // 0 at burnout, 1 at apogee
            return 300.0 + 700.0 * (1.0 - (1.0 - s) * (1.0 - s));
        }
        if (u < 0.60)
            return 1000.0 - 700.0 * (u - 0.305) / 0.295;
        if (u < 0.95)
            return 300.0 - 300.0 * (u - 0.60) / 0.35;
        return 0.0;
    };

    GraphFlight flight;
    flight.times.reserve(samples);
    flight.altitudes.reserve(samples);
    flight.velocities.reserve(samples);
    flight.phases.reserve(samples);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-noise_m, noise_m);
    const double step_s = samples > 1 ? duration_s / double(samples - 1) : 0.0;
    const double delta_u = 1e-4;
    for (qsizetype i = 0; i < samples; ++i) {
        const double t = step_s * double(i);
        const double u = duration_s > 0 ? t / duration_s : 0.0;
        int phase = STAGES[0].phase;
        for (const Stage &stage : STAGES) {
            if (u >= stage.start_share)
                phase = stage.phase;
        }
        const double slope =
            (altitude_at(std::min(1.0, u + delta_u)) - altitude_at(std::max(0.0, u - delta_u))) /
            (2 * delta_u * duration_s);
        flight.times.append(t);
        const double altitude_m = altitude_at(u) + (noise_m > 0 ? jitter(random) : 0.0);
        flight.altitudes.append(std::round(altitude_m * 100.0) / 100.0);
        flight.velocities.append(std::round(slope));
        flight.phases.append(phase);
    }
    return flight;
}

} // namespace tavorin::test
