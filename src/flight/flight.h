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

// The one line that says a flight's records were made up (UTF-8): the report's header section
// and the panel carry it for such flights only.
inline constexpr const char SYNTHESIZED_RECORDS_NOTE[] =
    "Not: Bu dökümde yalnızca özet vardı; örnekler özetten üretildi, ölçülmedi.";

} // namespace tavorin
