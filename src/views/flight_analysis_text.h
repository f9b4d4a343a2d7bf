#pragma once

// The analysis of a flight as the page shows it and as it is copied: Turkish captions, metric
// first with feet in parentheses.

#include "common/length_unit.h"
#include "flight/flight_analysis.h"

#include <QList>
#include <QString>

namespace tavorin {

struct TextRow {
    QString caption;
    QString value;
};

// One row per event present: its label, time (s, three decimals) and altitude (m, two).
struct EventRow {
    QString label;
    QString time_s;
    QString altitude_m;
};
QList<EventRow> event_rows(const FlightAnalysis &analysis);

// One row per figure, in a fixed order; "—" for a figure that is absent. Lengths and speeds
// in `unit` first, the other unit in parentheses.
QList<TextRow> figure_rows(const FlightFigures &figures, LengthUnit unit = LengthUnit::Metres);

// Both as tab-separated plain text, a heading over each, for the clipboard.
QString analysis_plain_text(const FlightAnalysis &analysis, LengthUnit unit = LengthUnit::Metres);

// "850.25 m (2789.5 ft)", or in feet first "2789.5 ft (850.25 m)".
QString apogee_text(double apogee_m, LengthUnit unit);
// "12.3 m/s (40.4 ft/s)", or in feet first "40.4 ft/s (12.3 m/s)".
QString speed_text(double speed_ms, LengthUnit unit);

} // namespace tavorin
