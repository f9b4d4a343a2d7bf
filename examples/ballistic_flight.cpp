/*
 * Integrates a vertical flight in small time steps and turns it into an altimeter dump. Each pass
 * of the main loop advances altitude and velocity by one sample period, updates the phase, then
 * stores the state through sample(), which rounds it to the record's units. Pad samples go in
 * before the loop and landed samples after it. The header is filled last, because its peak,
 * apogee, duration and count come from the finished list.
 */
#include "ballistic_flight.h"

#include "support/dump_builder.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavorin::examples {
namespace {

using test::DumpSlot;

constexpr double GRAVITY_MS2 = 9.80665;
constexpr double SAMPLE_RATE_HZ = 10.0;
constexpr double STEP_S = 0.001; // integration step; samples are taken every 100 steps
// 100 steps of 0.001 s make the 0.1 s period of SAMPLE_RATE_HZ, so the three constants must change
// together.
constexpr int STEPS_PER_SAMPLE = 100;

constexpr double PAD_TIME_S = 1.0;
constexpr double BURN_TIME_S = 1.4;
constexpr double THRUST_ACCELERATION_MS2 = 75.0;
// Drag as k·v² per unit mass (1/m): the rocket alone, under the drogue (about 15 m/s down)
// and under the main parachute (about 5 m/s down).
constexpr double ROCKET_DRAG_PER_M = 0.0005;
// In a steady descent drag equals gravity, k·v² = g, so k = g / v²: at 15 m/s, 9.80665 / 225 is
// about 0.0436 per metre.
constexpr double DROGUE_DRAG_PER_M = GRAVITY_MS2 / (15.0 * 15.0);
constexpr double MAIN_DRAG_PER_M = GRAVITY_MS2 / (5.0 * 5.0);
constexpr double MAIN_DEPLOY_ALTITUDE_M = 150.0;
constexpr int LANDED_SAMPLES = 20;

// The values follow flight order, which the phase >= DROGUE test below relies on.
enum Phase : std::uint8_t {
    GROUND = 1,
    POWERED = 2,
    COASTING = 3,
    APOGEE = 4,
    DROGUE = 5,
    MAIN = 6,
    LANDED = 7
};

// Altitude becomes whole centimetres, at most 655.35 m, and velocity whole metres per second.
// Clamping comes before the narrowing casts so that neither value can wrap.
DumpSlot sample(double altitude_m, double velocity_ms, std::uint8_t phase)
{
    const double alt_cm = std::clamp(std::round(altitude_m * 100.0), 0.0, 65535.0);
    const double velocity = std::clamp(std::round(velocity_ms), -127.0, 127.0);
    return DumpSlot{static_cast<std::uint16_t>(alt_cm), static_cast<std::int8_t>(velocity), phase};
}

} // namespace

QByteArray ballistic_flight_10hz()
{
    QList<DumpSlot> samples;
    const int pad_samples = int(PAD_TIME_S * SAMPLE_RATE_HZ);
    for (int index = 0; index < pad_samples; ++index)
        samples.append(sample(0.0, 0.0, GROUND));

    double altitude_m = 0.0;
    double velocity_ms = 0.0;
    double time_s = 0.0; // since ignition
    std::uint8_t phase = POWERED;
    int apogee_index = -1;
    while (phase != LANDED) {
        for (int step = 0; step < STEPS_PER_SAMPLE; ++step) {
            const double drag_per_m = phase == DROGUE ? DROGUE_DRAG_PER_M
                                      : phase == MAIN ? MAIN_DRAG_PER_M
                                                      : ROCKET_DRAG_PER_M;
            const double thrust_ms2 = time_s < BURN_TIME_S ? THRUST_ACCELERATION_MS2 : 0.0;
            // v·|v| keeps the sign of the velocity, so drag opposes the motion both on the way up
            // and on the way down.
            const double drag_ms2 = -drag_per_m * velocity_ms * std::fabs(velocity_ms);
            velocity_ms += (thrust_ms2 - GRAVITY_MS2 + drag_ms2) * STEP_S;
            altitude_m += velocity_ms * STEP_S;
            time_s += STEP_S;
        }
        if (phase == POWERED && time_s >= BURN_TIME_S) {
            phase = COASTING;
        } else if (phase == COASTING && velocity_ms <= 0.0) {
            // The sample before was the highest: it is the apogee, and the drogue fires.
            apogee_index = int(samples.size()) - 1;
            samples[apogee_index].phase = APOGEE;
            phase = DROGUE;
        } else if (phase == DROGUE && altitude_m <= MAIN_DEPLOY_ALTITUDE_M) {
            phase = MAIN;
        }
        // Touchdown leaves the loop before the sample is stored, so the altitude at or below
        // ground is not recorded as part of the descent.
        if (altitude_m <= 0.0 && phase >= DROGUE)
            break;
        samples.append(sample(altitude_m, velocity_ms, phase));
    }
    for (int index = 0; index < LANDED_SAMPLES; ++index)
        samples.append(sample(0.0, 0.0, LANDED));

    const auto highest =
        std::max_element(samples.begin(), samples.end(),
                         [](const DumpSlot &a, const DumpSlot &b) { return a.alt_cm < b.alt_cm; });
    const DumpSlot &apogee = samples[apogee_index];
    test::DumpHeader header;
    header.magic = test::ARDUINO_MAGIC;
    header.baseline_x10 = 10085;
    header.phases = 7;
    header.max_alt_cm = highest->alt_cm;
    header.duration_s = static_cast<std::uint16_t>(std::lround(samples.size() / SAMPLE_RATE_HZ));
    header.record_count = static_cast<std::uint16_t>(samples.size());
    // The sample holds whole metres per second, so 1 becomes 100 cm/s; the int8 range times 100
    // fits in int16.
    header.velocity_apogee_cm = static_cast<std::int16_t>(apogee.velocity_ms * 100);
    header.altitude_apogee_cm = apogee.alt_cm;
    // Rounded up to a whole page: 300 samples take 21 + 1200 = 1221 bytes, which gives 1280.
    const qsizetype bytes = 21 + 4 * qsizetype(samples.size());
    return test::standard_dump(header, samples, (bytes + 255) / 256 * 256);
}

} // namespace tavorin::examples
