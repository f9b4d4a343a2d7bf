#include "tool/flight_csv_text.h"

#include "flight/flight_csv_writer.h"

namespace tavorin::tool {

QByteArray flight_csv_text(const DecodedFlight &flight, const QString &source_name)
{
    const FlightCsvSource source{source_name, flight.rate_hz, flight.synthesized};
    return tavorin::flight_csv_text(source, *flight.parser.header, flight.parser.records);
}

} // namespace tavorin::tool
