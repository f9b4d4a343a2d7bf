/*
 * Makes up flight samples from a summary. A shape function turns progress through the flight into
 * altitude, speed and phase; the two member functions step through time, add jitter, clamp and
 * store centimetres and whole metres per second. The minimal profile reads its duration from the
 * header, while the Arduino one chooses a duration and writes it back. Both draw from the shared
 * engine_, so a result depends on the seed and on what was drawn before it; reseed first, for
 * instance with jitter_seed_of, to get a repeatable profile.
 */
#include "flight/profile_synthesizer.h"

#include "common/console.h"
#include "flight/flight_phases.h"
#include "flight/truncate_to_int32.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace tavorin {
namespace {

// Jitter included, the shapes below stay within 42 m/s either way (40 plus 2 at the Arduino
// start), so this bound takes effect only if a shape is made faster.
constexpr double MAX_SYNTHESIZED_SPEED_MS = 127.0;

// One synthesised sample before the jitter.
struct ProfilePoint {
    double altitude_m;
    double velocity_ms;
    int phase;
};

// The minimal profile at progress p (0 at the start, 1 at the header's duration).
ProfilePoint minimal_profile_point(double max_altitude_m, double p)
{
    if (p < 0.3) {
        const double u = p / 0.3;
        return {max_altitude_m * u * (1 - u), 20 * (1 - u),
                p < 0.1 ? FlightPhases::POWERED_FLIGHT : FlightPhases::COASTING};
    }
    if (p < 0.4)
        return {max_altitude_m * (0.95 + 0.05 * (0.4 - p) / 0.1), 0, FlightPhases::APOGEE};
    // The descent covers the last 60 % of the time, and the phase changes halfway through it: p =
    // 0.7 gives d = 0.5 and so MAIN_DESCENT.
    const double d = (p - 0.4) / 0.6;
    return {max_altitude_m * (1 - d), -15 * d,
            d < 0.5 ? FlightPhases::DROGUE_DESCENT : FlightPhases::MAIN_DESCENT};
}

// The Arduino profile at progress p (0 at the start, 1 at the profile's duration).
ProfilePoint arduino_profile_point(double apogee_m, double p)
{
    if (p < 0.2) {
        const double u = p / 0.2;
        return {apogee_m * u * (2 - u), 40 * (1 - u), FlightPhases::POWERED_FLIGHT};
    }
    if (p < 0.4) {
        const double r = (p - 0.2) / 0.2;
        return {apogee_m * (0.4 + 0.5 * r * (1 - r)), 20 * (1 - r), FlightPhases::COASTING};
    }
    if (p < 0.5) {
        const double r = (p - 0.4) / 0.1;
        return {apogee_m * (0.95 + 0.05 * (1 - r)), 5 * (1 - r), FlightPhases::APOGEE};
    }
    if (p < 0.6)
        return {apogee_m * (1.0 - 0.02 * ((p - 0.5) / 0.1)), -2, FlightPhases::APOGEE};
    // Starts from the 0.98 at which the branch above ends, so the altitude does not jump. At p =
    // 0.8, d is 0.5: 49 % of the apogee at -15.5 m/s, still DROGUE_DESCENT until d reaches 0.7.
    const double d = (p - 0.6) / 0.4;
    return {apogee_m * (0.98 * (1 - d)), -8 - 15 * d,
            d < 0.7 ? FlightPhases::DROGUE_DESCENT : FlightPhases::MAIN_DESCENT};
}

// The duration of the Arduino profile for an apogee in metres, whole seconds.
int arduino_profile_duration_s(double apogee_m)
{
    // Zero and negative apogees land here too, so the duration is at least 20 s and the caller's
    // sample count cannot be zero. Above 1000 m it grows with the apogee: 1500 m gives 100 s.
    if (apogee_m <= 100)
        return 20;
    if (apogee_m <= 500)
        return 45;
    if (apogee_m <= 1000)
        return 60;
    return truncate_to_int32(apogee_m / 15);
}

} // namespace

QList<FlightRecord> ProfileSynthesizer::minimal_flight_data(const FlightHeader &flight_header)
{
    double max_altitude_m = flight_header.max_altitude_m();
    double duration_s = flight_header.duration_s;
    // Only the local copies are replaced; the header keeps its own values. The positive duration
    // is also what makes the division by duration_s below valid.
    if (max_altitude_m <= 0 || duration_s <= 0) {
        console_print("Header'da geçersiz uçuş verileri, varsayılan profil oluşturuluyor");
        max_altitude_m = 100;
        duration_s = 30;
    }

    // Two samples a second, at most 50 of them.
    const int sample_count = static_cast<int>(std::min(50.0, 2 * duration_s));
    QList<FlightRecord> profile;
    profile.reserve(sample_count);
    for (int i = 0; i < sample_count; ++i) {
        const double time_s = i / 2.0;
        const ProfilePoint point = minimal_profile_point(max_altitude_m, time_s / duration_s);
        // Altitude draws before velocity; swapping the two lines would give another profile for
        // the same seed.
        double altitude_m = point.altitude_m + jitter(-2, 2);
        const double velocity_ms = point.velocity_ms + jitter(-1, 1);
        // Near the ground the jitter can exceed the altitude, so a negative sum becomes 0.
        altitude_m = std::max(altitude_m, 0.0);
        profile.append(
            FlightRecord{time_s, truncate_to_int32(altitude_m * 100),
                         truncate_to_int32(std::clamp(velocity_ms, -MAX_SYNTHESIZED_SPEED_MS,
                                                      MAX_SYNTHESIZED_SPEED_MS)),
                         point.phase});
    }

    console_print(fmt::format("Minimal uçuş profili oluşturuldu: {} kayıt", sample_count));
    return profile;
}

QList<FlightRecord> ProfileSynthesizer::arduino_flight_profile(FlightHeader &flight_header,
                                                               int apogee_meters)
{
    const double apogee_m = apogee_meters;
    const int duration_s = arduino_profile_duration_s(apogee_m);
    flight_header.duration_s = duration_s;
    console_print(
        fmt::format("Arduino profil: {:.1f}m apogee, {}s duration", apogee_m, duration_s));

    // Two samples a second, at most 100 of them spread over the whole duration.
    const int sample_count = static_cast<int>(std::min(100LL, 2LL * duration_s));
    QList<FlightRecord> profile;
    profile.reserve(sample_count);
    double peak_m = 0.0;
    for (int i = 0; i < sample_count; ++i) {
        // Progress stops one step short of 1. For 60 s there are 100 samples, 0.6 s apart, the
        // last at 59.4 s.
        const double p = static_cast<double>(i) / sample_count;
        const double time_s = p * duration_s;
        const ProfilePoint point = arduino_profile_point(apogee_m, p);
        double altitude_m = point.altitude_m + jitter(-0.02 * apogee_m, 0.02 * apogee_m);
        double velocity_ms = point.velocity_ms + jitter(-2, 2);
        altitude_m = std::max(altitude_m, 0.0);
        velocity_ms = std::clamp(velocity_ms, -MAX_SYNTHESIZED_SPEED_MS, MAX_SYNTHESIZED_SPEED_MS);
        const FlightRecord record{time_s, truncate_to_int32(altitude_m * 100),
                                  truncate_to_int32(velocity_ms), point.phase};
        // Taken from the stored record, so the printed maximum includes jitter and the conversion
        // to centimetres.
        peak_m = std::max(peak_m, record.altitude_m());
        profile.append(record);
    }

    console_print(fmt::format("Arduino uçuş profili oluşturuldu: {} kayıt, max {:.1f}m",
                              sample_count, peak_m));
    return profile;
}

double ProfileSynthesizer::jitter(double low, double high)
{
    // A negative apogee makes the caller's bounds arrive reversed, and the distribution requires
    // low <= high.
    if (high < low)
        std::swap(low, high);
    if (!(low < high))
        return low; // an empty range (or NaN) gives its bound, drawing nothing
    return std::uniform_real_distribution<double>(low, high)(engine_);
}

std::uint32_t jitter_seed_of(QByteArrayView dump)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : dump) {
        // Without the cast, a signed char above 0x7F would be sign-extended and flip the upper 24
        // bits as well.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace tavorin
