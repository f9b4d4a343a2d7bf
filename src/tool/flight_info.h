#pragma once

#include "common/length_unit.h"
#include "flight/flight_overview.h"

#include "tool/decoded_flight.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavorin::tool {

// What `info` tells of a decoded flight. `source` names the dump ("-" for standard input),
// `size_bytes` is the dump's size.
struct InfoSource {
    QString source;
    qint64 size_bytes = 0;
};

// What `info` tells of a flight besides the dump's name and size.
struct InfoFlight {
    FlightOverview overview;
    DumpLayout layout = DumpLayout::Standard;
    double rate_hz = 200.0;
    RateSource rate_source = RateSource::Config;
};

// From a decoded flight, through the functions over its records.
InfoFlight info_flight(const DecodedFlight &flight);
// From the dump's bytes, in one walk over its slots without storing a record; none where the
// decoder gives no measured records (a summary, a refused dump, no accepted slot), which
// decode_flight() is left to tell.
std::optional<InfoFlight> measured_info_flight(const QByteArray &dump, double rate_hz,
                                               RateSource rate_source);

// Turkish lines for a reader, each ending in '\n'.
// Lengths and speeds of the records and the analysis in `unit` (the header's values as
// recorded).
QByteArray info_text(const InfoFlight &flight, const InfoSource &source,
                     LengthUnit unit = LengthUnit::Metres);
QByteArray info_text(const DecodedFlight &flight, const InfoSource &source,
                     LengthUnit unit = LengthUnit::Metres);

// One JSON object and a line end. Keys are snake_case, fixed, in SI units (Pa, m, m/s, s, Hz);
// see the man page for each.
QByteArray info_json(const InfoFlight &flight, const InfoSource &source);
QByteArray info_json(const DecodedFlight &flight, const InfoSource &source);

} // namespace tavorin::tool
