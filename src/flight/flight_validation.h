#pragma once

#include "flight/flight.h"
#include "flight/record_tally.h"

#include <QStringList>
#include <utility>

namespace tavorin {

// (valid, messages) for a flight: valid exactly when there are no messages. A flight without
// records gives "Kayıt verisi bulunamadı" alone.
std::pair<bool, QStringList> validate_flight(const Flight &flight);

// The same from the header and what its records' tally says of them.
std::pair<bool, QStringList> validate_flight(const FlightHeader &header, const RecordTally &tally);

} // namespace tavorin
