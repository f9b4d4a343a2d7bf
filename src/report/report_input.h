#pragma once

#include "flight/flight.h"
#include "flight/flight_analysis.h"
#include "logbook/flight_entry.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavorin::report {

// The unit lengths are shown in; speeds follow (m/s or ft/s).
enum class LengthUnit { Metres, Feet };

// A flight laid over the shown one, already on the shown flight's clock.
struct ReportComparison {
    QString name;
    QList<double> times_s;
    QList<double> altitudes_m;
    QList<double> velocities_ms; // may be empty
};

// Everything a document of one flight shows, gathered by whoever shows the flight.
struct FlightReportInput {
    Flight flight;
    FlightAnalysis analysis;
    QString dump_name;            // the dump's file name, no folder
    QString recorded_at;          // when the flight was recorded, as shown; empty when unknown
    std::optional<OwnFields> own; // the logbook's fields, when the flight is in the logbook
    double sample_rate_hz = 200.0;
    QList<ReportComparison> comparisons;
    LengthUnit unit = LengthUnit::Metres; // the graph's axes stay in metres for now
};

// The input for a flight decoded at `sample_rate_hz` from the dump at `dump_path`: analysed,
// and dated by the logbook's entry when given, else by a read's dump name
// (eeprom_dump_yyyyMMdd_HHmmss.bin).
FlightReportInput report_input(const Flight &flight, const QString &dump_path,
                               double sample_rate_hz,
                               const std::optional<FlightEntry> &logbook_entry = std::nullopt);

// "dd.MM.yyyy HH:mm:ss" of a read's dump name; empty for any other name.
QString recorded_at_from_dump_name(const QString &file_name);

} // namespace tavorin::report
