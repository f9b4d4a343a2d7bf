#pragma once

#include "flight/flight_record.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavorin {

// The records decoded from a record area, or why none can be given (records then empty).
struct RecordDecodeResult {
    QList<FlightRecord> records;
    std::optional<QString> error;
};

} // namespace tavorin
