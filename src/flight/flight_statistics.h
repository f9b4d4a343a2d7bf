#pragma once

#include "flight/flight.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tavorin {

// Summary of a decoded flight. Field names are the report's keys.
struct FlightStatistics {
    struct HeaderValues {
        double taban_basinc_hpa = 0.0;
        int toplam_faz_sayisi = 0;
        double max_yukseklik_m = 0.0;
        int ucus_suresi_s = 0;
        int kayit_sayisi = 0;
        double apogee_hizi_ms = 0.0;
        double apogee_yuksekligi_m = 0.0;
    };
    struct RecordValues {
        int toplam_kayit = 0;
        double min_yukseklik_m = 0.0;
        double max_yukseklik_m = 0.0;
        double min_hiz_ms = 0.0;
        double max_hiz_ms = 0.0;
        double max_yukselis_hizi = 0.0; // largest positive velocity, 0 when none
        double max_inis_hizi = 0.0;     // most negative velocity (keeps its sign), 0 when none
    };

    HeaderValues header;
    RecordValues records;
    // Phase display name -> number of records, in order of first appearance.
    QList<QPair<QString, int>> faz_dagilimi;
};

// The summary of a flight's header and records; none when it has no records.
std::optional<FlightStatistics> flight_statistics(const Flight &flight);

// The header's part of the summary.
FlightStatistics::HeaderValues statistics_header_values(const FlightHeader &header);

} // namespace tavorin
