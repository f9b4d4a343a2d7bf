#pragma once

#include "flight/flight_overview.h"

#include <QByteArrayView>
#include <optional>

namespace tavorin {

// The overview of the flight EEPROMParser::parse_eeprom_data decodes from `dump` at
// `frequency_hz`, gathered in one walk over the dump's record slots: the records are never
// stored (24 bytes each), so a long dump costs no memory beyond its bytes. Equal, value for
// value, to flight_overview() of the decoded flight. None where the decoder gives no measured
// records (see measured_flight()). Prints nothing.
std::optional<FlightOverview> measured_flight_overview(QByteArrayView dump, double frequency_hz);

} // namespace tavorin
