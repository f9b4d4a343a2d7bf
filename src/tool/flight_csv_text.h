#pragma once

#include "common/length_unit.h"
#include "tool/decoded_flight.h"

#include <QByteArray>
#include <QString>

namespace tavorin::tool {

// The flight CSV of a decoded dump named `source_name`.
QByteArray flight_csv_text(const DecodedFlight &flight, const QString &source_name,
                           LengthUnit unit = LengthUnit::Metres);

} // namespace tavorin::tool
