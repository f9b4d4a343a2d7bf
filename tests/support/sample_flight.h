#pragma once

// Flights built by code for tests and benchmarks: a header builder and a few record lists.

#include "flight/eeprom_parser.h"
#include "flight/flight_header.h"
#include "flight/flight_record.h"

#include <QList>
#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace tavorin::test {

// A plausible header (format magic, 1013.2 hPa, 152.31 m, 12 s, 58 records) to adjust.
class HeaderBuilder {
public:
    HeaderBuilder &magic(std::uint32_t value) { return set(header_.magic, value); }
    HeaderBuilder &baseline_x10(std::int32_t value) { return set(header_.baseline_x10, value); }
    HeaderBuilder &phases(std::int32_t value) { return set(header_.phases, value); }
    HeaderBuilder &max_alt_cm(std::int32_t value) { return set(header_.max_alt_cm, value); }
    HeaderBuilder &duration_s(std::int32_t value) { return set(header_.duration_s, value); }
    HeaderBuilder &record_count(std::int32_t value) { return set(header_.record_count, value); }
    HeaderBuilder &velocity_apogee_cm(std::int32_t value)
    {
        return set(header_.velocity_apogee_cm, value);
    }
    HeaderBuilder &altitude_apogee_cm(std::int32_t value)
    {
        return set(header_.altitude_apogee_cm, value);
    }

    FlightHeader build() const { return header_; }
    operator FlightHeader() const { return header_; }

private:
    template <typename T> HeaderBuilder &set(T &field, T value)
    {
        field = value;
        return *this;
    }

    FlightHeader header_{EEPROMParser::FORMAT_MAGIC, 10132, 7, 15231, 12, 58, -250, 15231};
};

// One record per phase code, 5 ms apart, climbing 1 m per record at 2 m/s.
inline QList<FlightRecord> records_with_phases(std::initializer_list<int> phases)
{
    QList<FlightRecord> records;
    for (const int phase : phases) {
        const auto index = static_cast<std::int32_t>(records.size());
        records.append({index * 0.005, 100 * index, 2, phase});
    }
    return records;
}

// A flight of `count` records sampled at 200 Hz: climb, apogee, drogue and main descent, landing.
// Its highest altitude is `peak_cm`, reached at 40 % of the flight.
inline QList<FlightRecord> profile_flight(int count, std::int32_t peak_cm)
{
    QList<FlightRecord> records;
    records.reserve(count);
    const int apogee_index = count * 2 / 5;
    for (int index = 0; index < count; ++index) {
        int phase = 0;
        std::int32_t alt_cm = 0;
        if (index < apogee_index) {
            phase = index < apogee_index / 3 ? 2 : 3;
            alt_cm = static_cast<std::int32_t>(static_cast<std::int64_t>(peak_cm) * index /
                                               std::max(1, apogee_index));
        } else if (index <= apogee_index + 1) {
            phase = 4;
            alt_cm = index == apogee_index ? peak_cm : peak_cm - 5;
        } else {
            const int after = index - apogee_index;
            const int descent = count - apogee_index;
            phase = after < descent / 2 ? 5 : (index < count - 2 ? 6 : 7);
            alt_cm = static_cast<std::int32_t>(static_cast<std::int64_t>(peak_cm) *
                                               (count - 1 - index) / std::max(1, descent));
        }
        const int velocity_ms = index < apogee_index ? 60 - 50 * index / std::max(1, apogee_index)
                                : phase == 7         ? 0
                                                     : -(phase == 5 ? 23 : 6);
        records.append({index / 200.0, alt_cm, velocity_ms, phase});
    }
    return records;
}

// The panel's reference flight: 58 records whose highest altitude is 151.87 m, with apogee
// samples, under a header claiming 152.31 m.
inline QList<FlightRecord> example_records()
{
    return profile_flight(58, 15187);
}

} // namespace tavorin::test
