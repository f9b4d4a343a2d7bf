#pragma once

#include "common/length_unit.h"

#include "tool/decoded_flight.h"

#include <QByteArray>
#include <QString>

namespace tavorin::tool {

// What `info` tells of a decoded flight. `source` names the dump ("-" for standard input),
// `size_bytes` is the dump's size.
struct InfoSource {
    QString source;
    qint64 size_bytes = 0;
};

// Turkish lines for a reader, each ending in '\n'.
// Lengths and speeds of the records and the analysis in `unit` (the header's values as
// recorded).
QByteArray info_text(const DecodedFlight &flight, const InfoSource &source,
                     LengthUnit unit = LengthUnit::Metres);

// One JSON object and a line end. Keys are snake_case, fixed, in SI units (Pa, m, m/s, s, Hz);
// see the man page for each.
QByteArray info_json(const DecodedFlight &flight, const InfoSource &source);

} // namespace tavorin::tool
