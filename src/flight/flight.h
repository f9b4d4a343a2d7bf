#pragma once

#include "flight/flight_header.h"
#include "flight/flight_record.h"

#include <QList>

namespace tavorin {

// One flight as the functions over a flight take it: a header, its records and whether those
// records were measured or made up from the header's summary.
struct Flight {
    FlightHeader header;
    QList<FlightRecord> records;
    bool records_synthesized = false;
};

} // namespace tavorin
