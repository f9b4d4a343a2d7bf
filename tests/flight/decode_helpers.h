#pragma once

// Helpers of the decoder tests: a decode with its console lines, and field-wise comparison.

#include "flight/eeprom_parser.h"
#include "support/console_capture.h"
#include "support/dump_builder.h"

#include <QMetaType>
#include <QStringList>
#include <cstring>

Q_DECLARE_METATYPE(tavorin::test::DumpSlot)

namespace tavorin::test {

struct CapturedDecode {
    DecodeResult result;
    QStringList lines;
};

inline CapturedDecode decode_captured(EEPROMParser &parser, const QByteArray &dump,
                                      double frequency_hz = 200)
{
    ConsoleCapture capture;
    DecodeResult result = parser.parse_eeprom_data(dump, frequency_hz);
    return {std::move(result), capture.lines()};
}

inline bool same_header(const FlightHeader &a, const FlightHeader &b)
{
    return a.magic == b.magic && a.baseline_x10 == b.baseline_x10 && a.phases == b.phases &&
           a.max_alt_cm == b.max_alt_cm && a.duration_s == b.duration_s &&
           a.record_count == b.record_count && a.velocity_apogee_cm == b.velocity_apogee_cm &&
           a.altitude_apogee_cm == b.altitude_apogee_cm;
}

inline bool same_header(const std::optional<FlightHeader> &a, const std::optional<FlightHeader> &b)
{
    return a.has_value() == b.has_value() && (!a || same_header(*a, *b));
}

// Times compared bit for bit, so NaN equals NaN and -0 differs from 0.
inline bool same_records(const QList<FlightRecord> &a, const QList<FlightRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i].time_s, &b[i].time_s, sizeof(double)) != 0 ||
            a[i].alt_cm != b[i].alt_cm || a[i].velocity_ms != b[i].velocity_ms ||
            a[i].phase != b[i].phase)
            return false;
    }
    return true;
}

// Number of records in each of the phases 2 to 6, in that order.
inline QList<int> synthesized_phase_counts(const QList<FlightRecord> &records)
{
    QList<int> counts(5, 0);
    for (const FlightRecord &record : records) {
        if (record.phase >= 2 && record.phase <= 6)
            ++counts[record.phase - 2];
    }
    return counts;
}

} // namespace tavorin::test
