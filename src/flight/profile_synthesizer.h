#pragma once

#include "flight/flight_header.h"
#include "flight/flight_record.h"

#include <QByteArrayView>
#include <QList>

#include <cstdint>
#include <random>

namespace tavorin {

// Makes up a flight profile from a summary when a dump holds no samples: the shape follows
// the summary, with a small random jitter from a generator of its own (seedable, so the same
// seed gives the same profile).
class ProfileSynthesizer {
public:
    explicit ProfileSynthesizer(std::uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}

    void reseed(std::uint32_t seed) { engine_.seed(seed); }

    // Up to 50 samples two a second over the header's duration (a default flight of 100 m in
    // 30 s when the header's altitude or duration is not positive).
    QList<FlightRecord> minimal_flight_data(const FlightHeader &flight_header);
    // Up to 100 samples over a duration chosen from the apogee, which it writes into the header.
    QList<FlightRecord> arduino_flight_profile(FlightHeader &flight_header, int apogee_meters);

private:
    double jitter(double low, double high);

    std::mt19937 engine_;
};

// A seed made from every byte of a dump (32-bit FNV-1a), so one file always gives one profile.
std::uint32_t jitter_seed_of(QByteArrayView dump);

} // namespace tavorin
