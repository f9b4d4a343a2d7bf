/*
 * Reduces a flight's records to a few figures, walking the list only for the phase codes.
 */
#include "flight/record_tally.h"

#include "flight/flight_phases.h"

#include <algorithm>

namespace tavorin {

RecordTally tally_records(const QList<FlightRecord> &records)
{
    RecordTally tally;
    tally.record_count = records.size();
    tally.invalid_phase_count =
        std::count_if(records.cbegin(), records.cend(), [](const FlightRecord &record) {
            return record.phase > FlightPhases::LANDED;
        });
    // front() and back() need a record; an empty list keeps the span's default of 0.
    if (!records.isEmpty())
        tally.span_s = records.back().time_s - records.front().time_s;
    return tally;
}

} // namespace tavorin
