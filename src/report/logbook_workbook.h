#pragma once

#include "logbook/flight_entry.h"
#include "report/xlsx_book.h"

#include <QList>

namespace tavorin::report {

inline constexpr const char LOGBOOK_SHEET[] = "Uçuş Defteri";

// The logbook's list as an .xlsx workbook: the columns of its CSV, one row per flight in the
// order given, altitude, speed, time and sample count as numbers; the header row frozen.
DocumentBytes logbook_workbook(const QList<FlightEntry> &flights);

} // namespace tavorin::report
