#pragma once

#include "logbook/flight_entry.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin {

// The sample rate the logbook of `data_dir` keeps for a dump's flight, read without writing or
// creating anything. None when there is no logbook, it cannot be read, it keeps no rates yet,
// or it does not know the dump.
std::optional<double> stored_flight_rate_hz(const QString &data_dir, const QByteArray &dump);

// The logbook's whole row of a dump's flight (its own fields, when it was recorded), read the
// same way: nothing written, created or migrated. None when there is no logbook of this
// version, it cannot be read or it does not know the dump.
std::optional<FlightEntry> stored_flight_entry(const QString &data_dir, const QByteArray &dump);

} // namespace tavorin
