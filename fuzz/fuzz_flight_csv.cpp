// Any bytes as a flight CSV: a result (a flight or a reason), never a crash; rows only with a
// finite time; and what it reads, written again, reads back the same.
#include "flight/flight_csv.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const tavorin::FlightCsvReadResult read = tavorin::read_flight_csv(bytes);
    if (read.csv.has_value() == !read.error.isEmpty())
        __builtin_trap(); // exactly one of a flight and a reason
    if (!read.csv)
        return 0;
    const tavorin::Flight &flight = read.csv->flight;
    if (flight.records.isEmpty())
        __builtin_trap(); // no readable row is an error
    for (const tavorin::FlightRecord &record : flight.records) {
        if (!std::isfinite(record.time_s))
            __builtin_trap();
    }

    const tavorin::FlightCsvReadResult again = tavorin::read_flight_csv(tavorin::flight_csv_bytes(
        flight, read.csv->source_file, read.csv->sample_rate_hz.value_or(200)));
    if (!again.csv || again.csv->flight.records.size() != flight.records.size() ||
        again.csv->flight.records_synthesized != flight.records_synthesized)
        __builtin_trap();
    for (qsizetype i = 0; i < flight.records.size(); ++i) {
        const tavorin::FlightRecord &a = flight.records[i];
        const tavorin::FlightRecord &b = again.csv->flight.records[i];
        // Time keeps nine decimals at most, fewer only where they are exact; the writer's own
        // tolerance is the bound.
        if (a.alt_cm != b.alt_cm || a.velocity_ms != b.velocity_ms || a.phase != b.phase ||
            std::fabs(a.time_s - b.time_s) > tavorin::flight_csv_time_tolerance_s(a.time_s))
            __builtin_trap();
    }
    return 0;
}
