/*
 * Checks a flight's header against a tally of its records and gathers one message per failed
 * check. The overload for a stored flight only makes the tally, so both entry points apply the
 * same rules.
 */
#include "flight/flight_validation.h"

#include "common/text_format.h"

namespace tavorin {

std::pair<bool, QStringList> validate_flight(const Flight &flight)
{
    return validate_flight(flight.header, tally_records(flight.records));
}

std::pair<bool, QStringList> validate_flight(const FlightHeader &header, const RecordTally &tally)
{
    // Returns before the header checks, so an empty flight gets this message alone.
    if (tally.record_count == 0)
        return {false, {QStringLiteral("Kayıt verisi bulunamadı")}};

    QStringList messages;
    if (header.record_count != tally.record_count) {
        messages.append(format_text("Kayıt sayısı uyumsuzluğu: header={}, actual={}",
                                    header.record_count, tally.record_count));
    }
    if (tally.invalid_phase_count > 0)
        messages.append(
            format_text("{} adet geçersiz faz değeri bulundu", tally.invalid_phase_count));
    // A maximum of exactly 0 passes here, while a duration of 0 fails below.
    if (header.max_altitude_m() < 0)
        messages.append(QStringLiteral("Negatif maksimum yükseklik"));
    if (header.duration_s <= 0)
        messages.append(QStringLiteral("Geçersiz uçuş süresi"));

    return {messages.isEmpty(), messages};
}

} // namespace tavorin
