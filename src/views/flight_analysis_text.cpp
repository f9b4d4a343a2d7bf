/*
 * Formats a flight analysis as text for a table or for the clipboard. Small helpers turn each
 * optional figure into a number with its unit or into a dash, and figure_rows and event_rows
 * arrange the results as rows. analysis_plain_text joins those same rows with tabs, so copied text
 * follows any change made to the rows. Nothing is kept between calls: the result depends on the
 * arguments alone.
 */
#include "views/flight_analysis_text.h"

#include "common/text_format.h"

#include <QStringList>
#include <optional>

namespace tavorin {
namespace {

// Marks a missing value, not a zero one: an optional holding 0.0 is still printed as a number.
const QString ABSENT = QStringLiteral("—");
const QString SUMMARY_NOTE = QStringLiteral("Örnekler dökümün özetinden üretildi; yalnızca özetin "
                                            "apogee değeri ölçülmüştür.");

QString seconds(const std::optional<double> &value_s)
{
    return value_s ? format_text("{:.2f} s", *value_s) : ABSENT;
}

QString speed(const std::optional<double> &value_ms, LengthUnit unit)
{
    return value_ms ? speed_text(*value_ms, unit) : ABSENT;
}

// The verdict comes from the check's own mismatch flag, not from the rounded spans printed here. A
// header of 60.0 s against samples of 30.0 s, flagged with a fitting rate of 50, reads "Uyuşmuyor
// (başlık 60.0 s, örnekler 30.0 s; uygun hız 50 Hz)". The rate is left out when the spans agree.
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

// The argument is in metres whichever unit is to lead. Feet are derived here by division, so 100 m
// gives 328.1 ft.
QString apogee_text(double apogee_m, LengthUnit unit)
{
    if (unit == LengthUnit::Feet)
        return format_text("{:.1f} ft ({:.2f} m)", apogee_m / METRES_PER_FOOT, apogee_m);
    return format_text("{:.2f} m ({:.1f} ft)", apogee_m, apogee_m / METRES_PER_FOOT);
}

QString speed_text(double speed_ms, LengthUnit unit)
{
    if (unit == LengthUnit::Feet)
        return format_text("{:.1f} ft/s ({:.1f} m/s)", speed_ms / METRES_PER_FOOT, speed_ms);
    return format_text("{:.1f} m/s ({:.1f} ft/s)", speed_ms, speed_ms / METRES_PER_FOOT);
}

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

QList<TextRow> figure_rows(const FlightFigures &figures, LengthUnit unit)
{
    QString apogee = ABSENT;
    // Both units are read from the figures and neither is converted here, so a figure with only
    // one of them set shows the dash.
    if (figures.apogee_m && figures.apogee_ft) {
        apogee = unit == LengthUnit::Feet
                     ? format_text("{:.1f} ft ({:.2f} m)", *figures.apogee_ft, *figures.apogee_m)
                     : format_text("{:.2f} m ({:.1f} ft)", *figures.apogee_m, *figures.apogee_ft);
    }
    QList<TextRow> rows = {
        {QStringLiteral("Apogee"), apogee},
        {QStringLiteral("Kalkıştan apogee'ye süre"), seconds(figures.time_to_apogee_s)},
        {QStringLiteral("Motor yanma süresi"), seconds(figures.boost_time_s)},
        {QStringLiteral("En yüksek çıkış hızı"), speed(figures.max_ascent_velocity_ms, unit)},
        {QStringLiteral("En yüksek iniş hızı"), speed(figures.max_descent_speed_ms, unit)},
        {QStringLiteral("Drogue ile ortalama iniş hızı"),
         speed(figures.drogue_descent_rate_ms, unit)},
        {QStringLiteral("Ana paraşütle ortalama iniş hızı"),
         speed(figures.main_descent_rate_ms, unit)},
        {QStringLiteral("Yere iniş hızı"), speed(figures.landing_speed_ms, unit)},
        {QStringLiteral("Uçuş süresi"), seconds(figures.flight_time_s)},
        {QStringLiteral("Örnekleme hızı denetimi"), rate_check(figures.sample_rate)},
    };
    // The note goes after the ten fixed rows, so their positions are the same with or without it.
    if (figures.from_summary)
        rows.append({QStringLiteral("Not"), SUMMARY_NOTE});
    return rows;
}

QString analysis_plain_text(const FlightAnalysis &analysis, LengthUnit unit)
{
    // The event heading names metres outright because event_rows takes no unit; the unit argument
    // affects only the figures below.
    QStringList lines{QStringLiteral("Olaylar"), QStringLiteral("Olay\tZaman (s)\tYükseklik (m)")};
    for (const EventRow &row : event_rows(analysis))
        lines.append(row.label + '\t' + row.time_s + '\t' + row.altitude_m);
    lines.append(QString());
    lines.append(QStringLiteral("Değerler"));
    for (const TextRow &row : figure_rows(analysis.figures, unit))
        lines.append(row.caption + '\t' + row.value);
    // join puts line breaks only between lines, so the last one is added by hand.
    return lines.join('\n') + '\n';
}

} // namespace tavorin
