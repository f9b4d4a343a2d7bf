#pragma once

// The analysis of a flight as the page shows it and as it is copied: Turkish captions, metric
// first with feet in parentheses.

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

// One row per figure, in a fixed order; "—" for a figure that is absent.
QList<TextRow> figure_rows(const FlightFigures &figures);

// Both as tab-separated plain text, a heading over each, for the clipboard.
QString analysis_plain_text(const FlightAnalysis &analysis);

} // namespace tavorin
