#pragma once

#include "flight/flight_record.h"

#include <QList>

namespace tavorin {

// The graph's four parallel lists for a flight: time (s), altitude (m), velocity (m/s) and
// phase, one entry per record.
struct GraphSamples {
    QList<double> times_s;
    QList<double> altitudes_m;
    QList<double> velocities_ms;
    QList<int> phases;
};

GraphSamples graph_samples(const QList<FlightRecord> &records);

} // namespace tavorin
