/*
 * Builds the summary of a decoded flight from two independent sources, the header's own claims and
 * figures worked out from the records, and keeps them in separate parts so that they can disagree.
 * The record part comes from one pass that tracks altitude and velocity extremes and counts
 * records per phase. Phases are matched by code during the pass, and a display name is looked up
 * only when a code first appears.
 */
#include "flight/flight_statistics.h"

#include "flight/flight_phases.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace tavorin {

// Reads the header alone, so the overview made straight from a dump can share it and show the same
// values.
FlightStatistics::HeaderValues statistics_header_values(const FlightHeader &header)
{
    FlightStatistics::HeaderValues from_header;
    from_header.taban_basinc_hpa = header.baseline_pressure();
    from_header.toplam_faz_sayisi = header.phases;
    from_header.max_yukseklik_m = header.max_altitude_m();
    from_header.ucus_suresi_s = header.duration_s;
    from_header.kayit_sayisi = header.record_count;
    from_header.apogee_hizi_ms = header.velocity_apogee_ms();
    from_header.apogee_yuksekligi_m = header.altitude_apogee_m();
    return from_header;
}

std::optional<FlightStatistics> flight_statistics(const Flight &flight)
{
    const FlightHeader &header = flight.header;
    const QList<FlightRecord> &records = flight.records;
    if (records.isEmpty())
        return std::nullopt;

    // From here on there is at least one record, which front() needs.
    FlightStatistics statistics;
    statistics.header = statistics_header_values(header);

    FlightStatistics::RecordValues &over_records = statistics.records;
    over_records.toplam_kayit = static_cast<int>(records.size());
    // The extremes start from the first record, not from zero: a flight that never goes below 100
    // m must report a minimum of 100, not 0.
    over_records.min_yukseklik_m = records.front().altitude_m();
    over_records.max_yukseklik_m = records.front().altitude_m();
    over_records.min_hiz_ms = records.front().velocity_ms_float();
    over_records.max_hiz_ms = records.front().velocity_ms_float();

    // Display names map one to one onto phase codes, so entries are found by code: the codes a
    // record slot can hold in a table, any other in a hash.
    constexpr int TABLED_CODES = 256;
    // Maps a phase code to its index in faz_dagilimi; -1 means the code has not been seen yet.
    std::array<qsizetype, TABLED_CODES> entry_of_code;
    entry_of_code.fill(-1);
    QHash<int, qsizetype> entry_of_other;
    // The pass works on local copies, so statistics.records is out of date until they are written
    // back after the loop.
    double min_altitude_m = over_records.min_yukseklik_m;
    double max_altitude_m = over_records.max_yukseklik_m;
    double min_velocity_ms = over_records.min_hiz_ms;
    double max_velocity_ms = over_records.max_hiz_ms;
    double max_ascent_ms = over_records.max_yukselis_hizi;
    double max_descent_ms = over_records.max_inis_hizi;
    int previous_phase = 0;
    qsizetype previous_entry = -1; // the entry of previous_phase, once there is one
    for (const FlightRecord &record : records) {
        const double altitude_m = record.altitude_m();
        const double velocity_ms = record.velocity_ms_float();
        min_altitude_m = std::min(min_altitude_m, altitude_m);
        max_altitude_m = std::max(max_altitude_m, altitude_m);
        min_velocity_ms = std::min(min_velocity_ms, velocity_ms);
        max_velocity_ms = std::max(max_velocity_ms, velocity_ms);
        // A velocity of zero counts as neither ascent nor descent. Velocities 12, 0 and -7 give 12
        // and -7; a flight that only climbs keeps a descent of 0.
        if (record.velocity_ms > 0)
            max_ascent_ms = std::max(max_ascent_ms, velocity_ms);
        if (record.velocity_ms < 0)
            max_descent_ms = std::min(max_descent_ms, velocity_ms);

        // Neighbouring records mostly share their phase.
        if (previous_entry >= 0 && record.phase == previous_phase) {
            // An index stays valid when an append moves the list's storage, which a reference
            // would not. The first record cannot come here, because previous_entry is still -1
            // even if its phase equals the initial 0.
            ++statistics.faz_dagilimi[previous_entry].second;
            continue;
        }
        // Negative codes and those from 256 up would index outside the table, so they go to the
        // hash.
        const bool tabled = record.phase >= 0 && record.phase < TABLED_CODES;
        qsizetype entry =
            tabled ? entry_of_code[size_t(record.phase)] : entry_of_other.value(record.phase, -1);
        if (entry < 0) {
            // The size has to be read before the append, since it is the index the new entry will
            // get. Phases 1, 1, 2, 1 give entries 0 and 1 with counts 3 and 1.
            entry = statistics.faz_dagilimi.size();
            if (tabled)
                entry_of_code[size_t(record.phase)] = entry;
            else
                entry_of_other.insert(record.phase, entry);
            // Starts at 0 because the increment below counts this record too.
            statistics.faz_dagilimi.append({FlightPhases::get_phase_name(record.phase), 0});
        }
        ++statistics.faz_dagilimi[entry].second;
        previous_phase = record.phase;
        previous_entry = entry;
    }
    over_records.min_yukseklik_m = min_altitude_m;
    over_records.max_yukseklik_m = max_altitude_m;
    over_records.min_hiz_ms = min_velocity_ms;
    over_records.max_hiz_ms = max_velocity_ms;
    over_records.max_yukselis_hizi = max_ascent_ms;
    over_records.max_inis_hizi = max_descent_ms;
    return statistics;
}

} // namespace tavorin
