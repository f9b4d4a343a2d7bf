#pragma once

#include "common/length_unit.h"
#include "flight/comparison_flight.h"
#include "flight/flight.h"
#include "flight/flight_analysis.h"
#include "logbook/flight_entry.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavorin::report {

// The compared flights a document shows: as many as the window's graph holds.
inline constexpr qsizetype MAX_REPORT_COMPARISONS = 3;

// Everything a document of one flight shows, gathered by whoever shows the flight.
struct FlightReportInput {
    Flight flight;
    FlightAnalysis analysis;
    QString dump_name;            // the dump's file name, no folder
    QString recorded_at;          // when the flight was recorded, as shown; empty when unknown
    std::optional<OwnFields> own; // the logbook's fields, when the flight is in the logbook
    double sample_rate_hz = 200.0;
    // The flights compared with this one, as given (on their own clocks), in the window's
    // order; the graph meets their lift-offs with this flight's as the window does, and shows
    // the first MAX_REPORT_COMPARISONS.
    QList<ComparisonFlight> comparisons;
    // Of the graph's texts and the figures (their first unit); the header values and the
    // events stay in metres, as their pages show them.
    LengthUnit unit = LengthUnit::Metres;
};

// The input for a flight decoded at `sample_rate_hz` from the dump at `dump_path`: analysed,
// and dated by the logbook's entry when given, else by a read's dump name
// (time_in_read_dump_name).
FlightReportInput report_input(const Flight &flight, const QString &dump_path,
                               double sample_rate_hz,
                               const std::optional<FlightEntry> &logbook_entry = std::nullopt);

// "dd.MM.yyyy HH:mm:ss" of a read's dump name; empty for any other name.
QString recorded_at_from_dump_name(const QString &file_name);

} // namespace tavorin::report
