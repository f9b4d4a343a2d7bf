#pragma once

#include "flight/flight_phases.h"
#include "flight/flight_record.h"

#include <QList>
#include <algorithm>
#include <initializer_list>

namespace tavorin {

// True when a record of one of `phases` is among `records`.
inline bool has_any_phase(const QList<FlightRecord> &records, std::initializer_list<int> phases)
{
    return std::any_of(records.cbegin(), records.cend(), [&](const FlightRecord &record) {
        return std::find(phases.begin(), phases.end(), record.phase) != phases.end();
    });
}

// The apogee verdict of panel and report: a sample of the apogee phase was recorded.
inline bool has_apogee_sample(const QList<FlightRecord> &records)
{
    return has_any_phase(records, {FlightPhases::APOGEE});
}

// The landing verdict of the report: a sample under a parachute or on the ground again.
inline bool has_descent_sample(const QList<FlightRecord> &records)
{
    return has_any_phase(
        records, {FlightPhases::DROGUE_DESCENT, FlightPhases::MAIN_DESCENT, FlightPhases::LANDED});
}

} // namespace tavorin
