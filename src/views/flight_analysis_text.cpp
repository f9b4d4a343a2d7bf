#include "views/flight_analysis_text.h"

#include "common/text_format.h"

#include <QStringList>
#include <optional>

namespace tavorin {
namespace {

const QString ABSENT = QStringLiteral("—");
const QString SUMMARY_NOTE = QStringLiteral("Örnekler dökümün özetinden üretildi; yalnızca özetin "
                                            "apogee değeri ölçülmüştür.");

QString seconds(const std::optional<double> &value_s)
{
    return value_s ? format_text("{:.2f} s", *value_s) : ABSENT;
}

QString speed(const std::optional<double> &value_ms)
{
    return value_ms
               ? format_text("{:.1f} m/s ({:.1f} ft/s)", *value_ms, *value_ms / METRES_PER_FOOT)
               : ABSENT;
}

QString rate_check(const std::optional<SampleRateCheck> &check)
{
    if (!check)
        return ABSENT;
    const QString spans = format_text("başlık {:.1f} s, örnekler {:.1f} s",
                                      check->header_duration_s, check->samples_span_s);
    if (!check->mismatch)
        return format_text("Uygun ({})", spans);
    return format_text("Uyuşmuyor ({}; uygun hız {:.0f} Hz)", spans, check->fitting_rate_hz);
}

} // namespace

QList<EventRow> event_rows(const FlightAnalysis &analysis)
{
    QList<EventRow> rows;
    // Samples made from a summary hold no event; the table says so rather than stay blank.
    if (analysis.figures.from_summary)
        return {{ABSENT, ABSENT, ABSENT}};
    for (const FlightEvent &event : analysis.events()) {
        rows.append({flight_event_label(event.kind), format_text("{:.3f}", event.time_s),
                     format_text("{:.2f}", event.altitude_m)});
    }
    return rows;
}

QList<TextRow> figure_rows(const FlightFigures &figures)
{
    const QString apogee =
        figures.apogee_m && figures.apogee_ft
            ? format_text("{:.2f} m ({:.1f} ft)", *figures.apogee_m, *figures.apogee_ft)
            : ABSENT;
    QList<TextRow> rows = {
        {QStringLiteral("Apogee"), apogee},
        {QStringLiteral("Kalkıştan apogee'ye süre"), seconds(figures.time_to_apogee_s)},
        {QStringLiteral("Motor yanma süresi"), seconds(figures.boost_time_s)},
        {QStringLiteral("En yüksek çıkış hızı"), speed(figures.max_ascent_velocity_ms)},
        {QStringLiteral("En yüksek iniş hızı"), speed(figures.max_descent_speed_ms)},
        {QStringLiteral("Drogue ile ortalama iniş hızı"), speed(figures.drogue_descent_rate_ms)},
        {QStringLiteral("Ana paraşütle ortalama iniş hızı"), speed(figures.main_descent_rate_ms)},
        {QStringLiteral("Yere iniş hızı"), speed(figures.landing_speed_ms)},
        {QStringLiteral("Uçuş süresi"), seconds(figures.flight_time_s)},
        {QStringLiteral("Örnekleme hızı denetimi"), rate_check(figures.sample_rate)},
    };
    if (figures.from_summary)
        rows.append({QStringLiteral("Not"), SUMMARY_NOTE});
    return rows;
}

QString analysis_plain_text(const FlightAnalysis &analysis)
{
    QStringList lines{QStringLiteral("Olaylar"), QStringLiteral("Olay\tZaman (s)\tYükseklik (m)")};
    for (const EventRow &row : event_rows(analysis))
        lines.append(row.label + '\t' + row.time_s + '\t' + row.altitude_m);
    lines.append(QString());
    lines.append(QStringLiteral("Değerler"));
    for (const TextRow &row : figure_rows(analysis.figures))
        lines.append(row.caption + '\t' + row.value);
    return lines.join('\n') + '\n';
}

} // namespace tavorin
