/*
 * Collects Turkish messages on contradictions in a decoded flight; an empty record list ends the
 * checks at once, otherwise all of them run, so one call can report several findings.
 */
#include "flight/flight_validation.h"

#include "common/text_format.h"
#include "flight/flight_phases.h"

#include <algorithm>

namespace tavorin {

std::pair<bool, QStringList> validate_flight(const Flight &flight)
{
    const FlightHeader &header = flight.header;
    const QList<FlightRecord> &records = flight.records;
    if (records.isEmpty())
        return {false, {QStringLiteral("Kayıt verisi bulunamadı")}};

    QStringList messages;
    if (header.record_count != records.size()) {
        messages.append(format_text("Kayıt sayısı uyumsuzluğu: header={}, actual={}",
                                    header.record_count, records.size()));
    }
    // Codes from 8 up have no phase of their own; phases 7, 8 and 10 give one message with the
    // count 2.
    const auto invalid_phases =
        std::count_if(records.cbegin(), records.cend(), [](const FlightRecord &record) {
            return record.phase > FlightPhases::LANDED;
        });
    if (invalid_phases > 0)
        messages.append(format_text("{} adet geçersiz faz değeri bulundu", invalid_phases));
    if (header.max_altitude_m() < 0)
        messages.append(QStringLiteral("Negatif maksimum yükseklik"));
    // Zero counts as invalid here, unlike a zero altitude above.
    if (header.duration_s <= 0)
        messages.append(QStringLiteral("Geçersiz uçuş süresi"));

    return {messages.isEmpty(), messages};
}

} // namespace tavorin
