#include "flight/phase_counts.h"

#include "flight/flight_phases.h"

#include <algorithm>
#include <array>

namespace tavorin {

QList<QPair<int, qsizetype>> phase_counts(const QList<FlightRecord> &records)
{
    // The eight known codes are counted in place; a long flight has millions of samples.
    constexpr int KNOWN_CODES = FlightPhases::LANDED + 1;
    std::array<qsizetype, KNOWN_CODES> entry_of_code;
    entry_of_code.fill(-1);
    QList<QPair<int, qsizetype>> counts;
    int previous_phase = 0;
    qsizetype previous_entry = -1; // the entry of previous_phase, once there is one
    for (const FlightRecord &record : records) {
        if (previous_entry >= 0 && record.phase == previous_phase) { // neighbours mostly share it
            ++counts[previous_entry].second;
            continue;
        }
        const bool known = record.phase >= 0 && record.phase < KNOWN_CODES;
        qsizetype entry = known ? entry_of_code[size_t(record.phase)] : -1;
        if (!known) {
            const auto found = std::find_if(counts.cbegin(), counts.cend(),
                                            [&](const auto &e) { return e.first == record.phase; });
            entry = found == counts.cend() ? -1 : found - counts.cbegin();
        }
        if (entry < 0) {
            entry = counts.size();
            counts.append({record.phase, 0});
            if (known)
                entry_of_code[size_t(record.phase)] = entry;
        }
        ++counts[entry].second;
        previous_phase = record.phase;
        previous_entry = entry;
    }
    return counts;
}

} // namespace tavorin
