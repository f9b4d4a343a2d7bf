#include "flight/flight_statistics.h"

#include "flight/flight_phases.h"

#include <QHash>
#include <algorithm>

namespace tavorin {

std::optional<FlightStatistics> flight_statistics(const Flight &flight)
{
    const FlightHeader &header = flight.header;
    const QList<FlightRecord> &records = flight.records;
    if (records.isEmpty())
        return std::nullopt;

    FlightStatistics statistics;

    FlightStatistics::HeaderValues &from_header = statistics.header;
    from_header.taban_basinc_hpa = header.baseline_pressure();
    from_header.toplam_faz_sayisi = header.phases;
    from_header.max_yukseklik_m = header.max_altitude_m();
    from_header.ucus_suresi_s = header.duration_s;
    from_header.kayit_sayisi = header.record_count;
    from_header.apogee_hizi_ms = header.velocity_apogee_ms();
    from_header.apogee_yuksekligi_m = header.altitude_apogee_m();

    FlightStatistics::RecordValues &over_records = statistics.records;
    over_records.toplam_kayit = static_cast<int>(records.size());
    over_records.min_yukseklik_m = records.front().altitude_m();
    over_records.max_yukseklik_m = records.front().altitude_m();
    over_records.min_hiz_ms = records.front().velocity_ms_float();
    over_records.max_hiz_ms = records.front().velocity_ms_float();

    // Display names map one to one onto phase codes, so entries are found by code.
    QHash<int, qsizetype> entry_of_phase;
    for (const FlightRecord &record : records) {
        const double altitude_m = record.altitude_m();
        const double velocity_ms = record.velocity_ms_float();
        over_records.min_yukseklik_m = std::min(over_records.min_yukseklik_m, altitude_m);
        over_records.max_yukseklik_m = std::max(over_records.max_yukseklik_m, altitude_m);
        over_records.min_hiz_ms = std::min(over_records.min_hiz_ms, velocity_ms);
        over_records.max_hiz_ms = std::max(over_records.max_hiz_ms, velocity_ms);
        if (record.velocity_ms > 0)
            over_records.max_yukselis_hizi = std::max(over_records.max_yukselis_hizi, velocity_ms);
        if (record.velocity_ms < 0)
            over_records.max_inis_hizi = std::min(over_records.max_inis_hizi, velocity_ms);

        const auto found = entry_of_phase.constFind(record.phase);
        if (found != entry_of_phase.constEnd()) {
            ++statistics.faz_dagilimi[*found].second;
        } else {
            entry_of_phase.insert(record.phase, statistics.faz_dagilimi.size());
            statistics.faz_dagilimi.append({FlightPhases::get_phase_name(record.phase), 1});
        }
    }
    return statistics;
}

} // namespace tavorin
