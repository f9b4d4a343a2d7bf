#pragma once

// A small whole flight for the document tests, with a logbook entry whose texts carry every
// Turkish letter, and a comparison flight 10 m lower.

#include "flight/synthetic_flight.h"
#include "report/report_input.h"

namespace tavorin::test {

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
    if (with_comparison) {
        report::ReportComparison comparison{QStringLiteral("simülasyon.csv"), {}, {}, {}};
        for (const FlightRecord &record : flight.records) {
            comparison.times_s.append(record.time_s);
            comparison.altitudes_m.append(record.altitude_m() * 80.0 / 90.0);
        }
        input.comparisons.append(comparison);
    }
    return input;
}

} // namespace tavorin::test
