#pragma once

#include "logbook/flight_entry.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavorin {
class FlightLogbook;
}

namespace tavorin::report {

// The logbook's entry of a dump, found by its bytes' SHA-256; none when it is not there or the
// logbook cannot be read.
std::optional<FlightEntry> logbook_entry_of(FlightLogbook &logbook, const QByteArray &dump);

// The same in the logbook of a data folder, when one is there already: a folder without one
// gets none, and no new logbook.
std::optional<FlightEntry> logbook_entry_in(const QString &data_dir, const QByteArray &dump,
                                            double frequency_hz);

} // namespace tavorin::report
