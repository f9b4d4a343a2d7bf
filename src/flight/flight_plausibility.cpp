/*
 * Collects every reason to doubt a flight, first from the validation and then from its own
 * baseline and duration limits; the verdict is simply whether that list stayed empty. The overload
 * taking a flight only tallies the records and hands over to the other.
 */
#include "flight/flight_plausibility.h"

#include "common/text_format.h"
#include "flight/flight_validation.h"

namespace tavorin {

FlightPlausibility flight_plausibility(const Flight &flight)
{
    return flight_plausibility(flight.header, flight.records_synthesized,
                               tally_records(flight.records));
}

FlightPlausibility flight_plausibility(const FlightHeader &header, bool records_synthesized,
                                       const RecordTally &tally)
{
    // Changed on a copy: with the tallied count put in, the validation compares that number with
    // itself.
    FlightHeader checked = header;
    if (records_synthesized)
        checked.record_count = static_cast<std::int32_t>(tally.record_count);
    QStringList reasons = validate_flight(checked, tally).second;

    const double baseline_hpa = header.baseline_pressure();
    // Both bounds are inclusive: a baseline_x10 of 3000 gives 300.0 hPa and passes, 0 is reported.
    if (!(baseline_hpa >= MIN_BASELINE_HPA && baseline_hpa <= MAX_BASELINE_HPA))
        reasons.append(format_text("Taban basınç {:.1f} hPa, {:.0f}-{:.0f} hPa aralığının dışında",
                                   baseline_hpa, MIN_BASELINE_HPA, MAX_BASELINE_HPA));
    if (header.duration_s > MAX_FLIGHT_SPAN_S)
        reasons.append(
            format_text("Başlıktaki uçuş süresi {} s, bir günden uzun", header.duration_s));
    // Negated so that a NaN span is reported too; exactly 86400 s passes.
    if (tally.record_count > 0 && !(tally.span_s <= MAX_FLIGHT_SPAN_S))
        reasons.append(format_text("Örnekler {:.0f} s sürüyor, bir günden uzun", tally.span_s));
    return {reasons.isEmpty(), reasons};
}

QString implausible_flight_text(const FlightPlausibility &plausibility)
{
    return format_text("Bu dosya bir altimetre dökümüne benzemiyor: {}",
                       plausibility.reasons.join(QStringLiteral("; ")));
}

} // namespace tavorin
