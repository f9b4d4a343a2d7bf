/*
 * Boils a dump and the flight decoded from it down to one logbook entry, hashing the raw bytes for
 * identity and taking the figures from the decoded records.
 */
#include "logbook/flight_summary.h"

#include "logbook/dump_layout.h"

#include <QCryptographicHash>

#include <algorithm>
#include <climits>

namespace tavorin {

QString dump_sha256(const QByteArray &dump)
{
    return QString::fromLatin1(QCryptographicHash::hash(dump, QCryptographicHash::Sha256).toHex());
}

FlightEntry summarise_flight(const QByteArray &dump, const Flight &flight)
{
    const QList<FlightRecord> &records = flight.records;
    FlightEntry entry;
    entry.dump_sha256 = dump_sha256(dump);
    entry.layout = dump_layout(dump);
    entry.records_synthesized = flight.records_synthesized;
    entry.header = flight.header;
    // The record count is a 64-bit size on 64-bit platforms and the field an int, so it is capped
    // at INT_MAX instead of wrapping to a negative number.
    entry.sample_count = static_cast<int>(std::min<qsizetype>(records.size(), INT_MAX));
    // With max_alt_cm 12345 the altitude becomes 123.45 m. The sample count set above stays, so
    // readers must check records_synthesized before showing it.
    if (flight.records_synthesized) {
        // Samples made up from a summary measured nothing: only the summary's apogee stands.
        entry.max_altitude_m = flight.header.max_alt_cm / 100.0;
        return entry;
    }
    // max_element returns the end iterator for an empty list, which must not be dereferenced;
    // without records the figures keep their initial values.
    if (!records.isEmpty()) {
        const auto highest = std::max_element(
            records.cbegin(), records.cend(),
            [](const FlightRecord &a, const FlightRecord &b) { return a.alt_cm < b.alt_cm; });
        const auto fastest = std::max_element(records.cbegin(), records.cend(),
                                              [](const FlightRecord &a, const FlightRecord &b) {
                                                  return a.velocity_ms < b.velocity_ms;
                                              });
        entry.max_altitude_m = highest->altitude_m();
        entry.max_velocity_ms = fastest->velocity_ms_float();
        // The flight time is the last record's time, not a difference from the first, so it relies
        // on the records being in time order.
        entry.flight_time_s = records.constLast().time_s;
    }
    return entry;
}

} // namespace tavorin
