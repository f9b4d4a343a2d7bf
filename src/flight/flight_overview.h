#pragma once

#include "flight/flight.h"
#include "flight/flight_analysis.h"
#include "flight/flight_plausibility.h"
#include "flight/flight_statistics.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>
#include <utility>

namespace tavorin {

// What the functions over a flight say of it, side by side: the summaries a reader of the whole
// flight is given (the tool's `info`), without its records.
struct FlightOverview {
    FlightHeader header;
    bool records_synthesized = false;
    qsizetype record_count = 0;
    double first_time_s = 0.0; // of the first and last record; 0 without records
    double last_time_s = 0.0;
    std::optional<FlightStatistics> statistics; // flight_statistics
    QList<QPair<int, qsizetype>> phase_counts;  // phase_counts
    FlightAnalysis analysis;                    // analyse_flight
    std::pair<bool, QStringList> validation;    // validate_flight
    FlightPlausibility plausibility;            // flight_plausibility
};

// The overview of a flight whose records were decoded at `frequency_hz`, each part from its own
// function over the records.
FlightOverview flight_overview(const Flight &flight, double frequency_hz);

} // namespace tavorin
