#pragma once

#include "logbook/flight_entry.h"

#include <QString>

namespace tavorin {

// The Turkish texts a flight is shown with in the logbook's list and its CSV.
QString recorded_at_text(const FlightEntry &entry); // local time, "dd.MM.yyyy HH:mm"
QString layout_text(const FlightEntry &entry);      // "Standart", "Arduino özeti", "(sentetik)"
// The own field of a table column, by column number; an empty text for other columns.
QString own_field_text(const OwnFields &own, int column);

} // namespace tavorin
