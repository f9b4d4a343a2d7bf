#pragma once

// A small whole flight for the document tests, with a logbook entry whose texts carry every
// Turkish letter, and a comparison flight 10 m lower.

#include "flight/synthetic_flight.h"
#include "report/report_input.h"

namespace tavorin::test {

// The flight as a compared one named `name`, its altitudes and speeds scaled by `share`, with
// the flight's own events.
inline ComparisonFlight scaled_comparison(const Flight &flight, const QString &name, double share)
{
    ComparisonFlight comparison = comparison_flight_of(flight, name);
    for (double &altitude_m : comparison.altitude_m)
        altitude_m *= share;
    for (double &velocity_ms : comparison.velocity_ms)
        velocity_ms *= share;
    return comparison;
}

inline report::FlightReportInput report_fixture(bool with_comparison = true)
{
    Flight flight = stretched_flight(whole_flight_stretches(), 10.0);
    flight.header.baseline_x10 = 10132;
    flight.header.max_alt_cm = 9000;
    flight.header.duration_s = 13;
    flight.header.record_count = static_cast<std::int32_t>(flight.records.size());
    FlightEntry entry;
    entry.recorded_at_ms = 1'750'000'000'000;
    entry.own = {QStringLiteral("Şimşek-2 ĞÜŞİÖÇ"), QStringLiteral("Çığ G80 ğüşıöç"),
                 QStringLiteral("Tuz Gölü, Aksaray"),
                 QStringLiteral("Rüzgâr hafifti; İniş düzgün.")};
    report::FlightReportInput input = report::report_input(
        flight, QStringLiteral("/veri/eeprom_dump_20250615_143210.bin"), 10.0, entry);
    if (with_comparison)
        input.comparisons.append(
            scaled_comparison(flight, QStringLiteral("simülasyon.csv"), 80.0 / 90.0));
    return input;
}

} // namespace tavorin::test
