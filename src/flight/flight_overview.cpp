/*
 * Gathers the separate summaries of one flight into a single struct, handing the same unchanged
 * flight to each function; no call uses another's result.
 */
#include "flight/flight_overview.h"

#include "flight/flight_validation.h"
#include "flight/phase_counts.h"

namespace tavorin {

FlightOverview flight_overview(const Flight &flight, double frequency_hz)
{
    FlightOverview overview;
    overview.header = flight.header;
    overview.records_synthesized = flight.records_synthesized;
    overview.record_count = flight.records.size();
    // An empty list has no front or back to read, so both times then keep their 0.0 defaults.
    if (!flight.records.isEmpty()) {
        overview.first_time_s = flight.records.front().time_s;
        overview.last_time_s = flight.records.back().time_s;
    }
    overview.statistics = flight_statistics(flight);
    overview.phase_counts = phase_counts(flight.records);
    overview.analysis = analyse_flight(flight, frequency_hz);
    overview.validation = validate_flight(flight);
    overview.plausibility = flight_plausibility(flight);
    return overview;
}

} // namespace tavorin
