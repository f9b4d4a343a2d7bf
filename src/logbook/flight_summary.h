#pragma once

#include "flight/flight.h"
#include "logbook/flight_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavorin {

// Lower-case hex SHA-256 of a dump: the flight's identity in the logbook.
QString dump_sha256(const QByteArray &dump);

// The logbook's view of a decoded dump: hash, layout, header values and record figures; path,
// time and own fields are left for the caller. A flight whose samples were synthesised from a
// summary keeps only what the summary measured, its apogee; speed and time stay zero.
FlightEntry summarise_flight(const QByteArray &dump, const Flight &flight);

} // namespace tavorin
