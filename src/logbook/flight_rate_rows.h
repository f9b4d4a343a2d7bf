#pragma once

#include "logbook/flight_entry.h"

#include <QString>

#include <optional>

namespace tavorin {

class LogbookConnection;

// The sample rate a flight is decoded at, kept in its row with the figures that follow from it.

// The rate stored for a dump, none when the dump is not in the logbook or its rate is unknown.
std::optional<double> find_flight_rate(LogbookConnection &connection, const QString &sha256,
                                       QString *error);

// Sets a row's rate and the figures decoded at it (sample count, highest and fastest record,
// flight time, synthesis) from `entry`. Whether the row changed, or the error text.
struct RateUpdate {
    bool changed = false;
    std::optional<QString> error;
};
RateUpdate update_flight_rate_row(LogbookConnection &connection, std::int64_t id,
                                  const FlightEntry &entry);

// Rows recorded before rates were kept had their figures decoded at the rate then configured,
// which is taken to be `rate_hz`, the rate configured now. Writes only when such rows exist.
std::optional<QString> fill_unknown_rates(LogbookConnection &connection, double rate_hz);

} // namespace tavorin
