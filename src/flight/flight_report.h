#pragma once

#include "flight/flight.h"

#include <QString>

namespace tavorin {

// Writes the Turkish text report of a flight to `filename`; false for a flight without
// records, and false with one console line when the file cannot be written. Never throws.
bool export_flight_report(const Flight &flight, const QString &filename);

} // namespace tavorin
