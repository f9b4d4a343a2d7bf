/*
 * Gathers Turkish findings against a decoded flight, first from validate_flight and then from its
 * own range checks, and joins them into one log line.
 */
#include "flight/flight_plausibility.h"

#include "common/text_format.h"
#include "flight/flight_validation.h"

namespace tavorin {

FlightPlausibility flight_plausibility(const Flight &flight)
{
    Flight checked = flight;
    // The change is made on a copy: with 500 synthesised records its count becomes 500, so the
    // count check passes while validation's other checks still apply.
    if (flight.records_synthesized)
        checked.header.record_count = static_cast<std::int32_t>(flight.records.size());
    QStringList reasons = validate_flight(checked).second;

    const double baseline_hpa = flight.header.baseline_pressure();
    // Negated so that a NaN pressure, which fails both comparisons, is reported too.
    if (!(baseline_hpa >= MIN_BASELINE_HPA && baseline_hpa <= MAX_BASELINE_HPA))
        reasons.append(format_text("Taban basınç {:.1f} hPa, {:.0f}-{:.0f} hPa aralığının dışında",
                                   baseline_hpa, MIN_BASELINE_HPA, MAX_BASELINE_HPA));
    if (flight.header.duration_s > MAX_FLIGHT_SPAN_S)
        reasons.append(
            format_text("Başlıktaki uçuş süresi {} s, bir günden uzun", flight.header.duration_s));
    // front() and back() need a record; an empty flight already has its finding from validation.
    if (!flight.records.isEmpty()) {
        const double span_s = flight.records.back().time_s - flight.records.front().time_s;
        if (!(span_s <= MAX_FLIGHT_SPAN_S))
            reasons.append(format_text("Örnekler {:.0f} s sürüyor, bir günden uzun", span_s));
    }
    return {reasons.isEmpty(), reasons};
}

QString implausible_flight_text(const FlightPlausibility &plausibility)
{
    return format_text("Bu dosya bir altimetre dökümüne benzemiyor: {}",
                       plausibility.reasons.join(QStringLiteral("; ")));
}

} // namespace tavorin
