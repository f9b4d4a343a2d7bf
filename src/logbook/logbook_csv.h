#pragma once

#include "logbook/flight_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavorin {

// The logbook's list for spreadsheet programs: UTF-8 with a byte order mark (so Turkish text
// opens right), ';' between fields and ',' before decimals as Turkish locales expect, a header
// row that names the units, one row per flight in the order given.
QByteArray logbook_csv(const QList<FlightEntry> &flights);

// Writes logbook_csv atomically; the error text on failure.
std::optional<QString> write_logbook_csv(const QString &path, const QList<FlightEntry> &flights);

} // namespace tavorin
