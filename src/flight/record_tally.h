#pragma once

#include "flight/flight_record.h"

#include <QList>
#include <QtGlobal>

namespace tavorin {

// What the checks of a flight read of its records, so that one walk over them can feed every
// check.
struct RecordTally {
    qsizetype record_count = 0;
    qsizetype invalid_phase_count = 0; // records whose phase code is above FlightPhases::LANDED
    double span_s = 0.0;               // the last record's time minus the first's; 0 without any
};

RecordTally tally_records(const QList<FlightRecord> &records);

} // namespace tavorin
