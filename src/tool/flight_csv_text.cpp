/*
 * Passes the decoded flight on with the rate it was decoded at; parser.flight() must hold a
 * flight.
 */
#include "tool/flight_csv_text.h"

#include "flight/flight_csv.h"

namespace tavorin::tool {

QByteArray flight_csv_text(const DecodedFlight &flight, const QString &source_name, LengthUnit unit)
{
    return flight_csv_bytes(*flight.parser.flight(), source_name, flight.rate_hz, unit);
}

} // namespace tavorin::tool
