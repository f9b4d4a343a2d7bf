/*
 * Turns flight records into four parallel lists, appending one entry to each list per record, so
 * that an index means the same record in all four and the record order is kept.
 */
#include "views/graph_samples.h"

namespace tavorin {

GraphSamples graph_samples(const QList<FlightRecord> &records)
{
    GraphSamples samples;
    samples.times_s.reserve(records.size());
    samples.altitudes_m.reserve(records.size());
    samples.velocities_ms.reserve(records.size());
    samples.phases.reserve(records.size());
    for (const FlightRecord &record : records) {
        samples.times_s.append(record.time_s);
        samples.altitudes_m.append(record.altitude_m());
        samples.velocities_ms.append(record.velocity_ms_float());
        samples.phases.append(record.phase);
    }
    return samples;
}

} // namespace tavorin
