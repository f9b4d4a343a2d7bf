#pragma once

#include "flight/flight_header.h"
#include "flight/flight_record.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavorin {

// What the comment lines of a flight CSV say about where the flight came from.
struct FlightCsvSource {
    QString source_name;       // the dump's file name as the user gave it
    double sample_rate_hz = 0; // the rate the dump was decoded with
    bool records_synthesized = false;
};

// The flight as CSV, UTF-8, '\n' line ends: '#' comment lines (source, sample rate, measured
// or synthesised, the header's values), then the header row
// `time_s,altitude_m,velocity_ms,phase,phase_name` and one comma-separated row per record with
// '.' as decimal mark. Nothing is lost: altitudes have their two decimals exactly; times carry
// the fewest decimals (at least two) with which every time of the flight reads back as the
// same double, else each its shortest exact form.
QByteArray flight_csv_text(const FlightCsvSource &source, const FlightHeader &header,
                           const QList<FlightRecord> &records);

// The column names of the header row, in order.
inline constexpr const char FLIGHT_CSV_COLUMNS[] = "time_s,altitude_m,velocity_ms,phase,phase_name";

} // namespace tavorin
