/*
 * Turns a flight and its report input into the captions and values printed in its documents, and
 * converts lengths and speeds for display. The functions keep no state and take all they need as
 * arguments. Missing values become dashes or are left out, so callers can print the rows in the
 * order returned.
 */
#include "report/report_texts.h"

#include "build_version.h"
#include "common/text_format.h"
#include "flight/phase_queries.h"

#include <algorithm>

namespace tavorin::report {

QList<ReportRow> title_rows(const FlightReportInput &input)
{
    const QString absent = QStringLiteral("—");
    QList<ReportRow> rows{
        {QStringLiteral("Döküm dosyası"), input.dump_name.isEmpty() ? absent : input.dump_name},
        {QStringLiteral("Kayıt zamanı"), input.recorded_at.isEmpty() ? absent : input.recorded_at},
    };
    if (input.own) {
        const std::pair<const char *, const QString *> fields[] = {
            {"Roket", &input.own->rocket},
            {"Motor", &input.own->motor},
            {"Yer", &input.own->place},
            {"Notlar", &input.own->notes},
        };
        for (const auto &[caption, text] : fields) {
            // Trimming only decides whether the field counts as empty; the row keeps the text with
            // its own spacing.
            if (!text->trimmed().isEmpty())
                rows.append({QString::fromUtf8(caption), *text});
        }
    }
    // The g format drops trailing zeros, so 200.0 reads "200 Hz".
    rows.append({QStringLiteral("Örnekleme hızı"), format_text("{:g} Hz", input.sample_rate_hz)});
    rows.append({QStringLiteral("Örnekler"), input.flight.records_synthesized
                                                 ? QStringLiteral("Özetten üretildi, ölçülmedi")
                                                 : QStringLiteral("Ölçüldü")});
    return rows;
}

QList<ReportRow> header_value_rows(const Flight &flight)
{
    const FlightHeader &header = flight.header;
    // The highest single sample, which is separate from the maximum stored in the header. Samples
    // are compared by their stored centimetres and then shown in metres. The empty case must come
    // first, since max_element would return the end iterator and that cannot be read.
    const QString peak =
        flight.records.isEmpty()
            ? QStringLiteral("-")
            : format_text("{:.2f} m",
                          std::max_element(flight.records.cbegin(), flight.records.cend(),
                                           [](const FlightRecord &a, const FlightRecord &b) {
                                               return a.alt_cm < b.alt_cm;
                                           })
                              ->altitude_m());
    return {
        {QStringLiteral("Taban Basınç:"), format_text("{:.1f} hPa", header.baseline_pressure())},
        {QStringLiteral("Max Yükseklik:"), format_text("{:.2f} m", header.max_altitude_m())},
        {QStringLiteral("Uçuş Süresi:"), format_text("{} sn", header.duration_s)},
        {QStringLiteral("Apogee Basınç:"), format_text("{:.1f} hPa", header.apogee_pressure_hpa())},
        {QStringLiteral("En Yüksek Anlık Ölçüm:"), peak},
        {QStringLiteral("Kayıt:"), format_text("{}", flight.records.size())},
    };
}

bool apogee_confirmed(const Flight &flight)
{
    // A flight without records is unconfirmed, and the sample search is not run on it.
    return !flight.records.isEmpty() && has_apogee_sample(flight.records);
}

QString apogee_verdict(const Flight &flight)
{
    return apogee_confirmed(flight) ? QStringLiteral("Apogee Onaylandı")
                                    : QStringLiteral("Apogee Tespit Edilemedi");
}

QString page_number_text(int page, int pages)
{
    return format_text("Sayfa {} / {}", page, pages);
}

QString program_version_text()
{
    // Adjacent literals are joined at compile time, so both macros must expand to quoted strings.
    return QStringLiteral("Tavorin Flight Console " TAVORIN_VERSION " (git " TAVORIN_GIT_COMMIT
                          ")");
}

double length_in(LengthUnit unit, double metres)
{
    // Works for speeds as well, because the seconds do not change: at 0.3048 m to the foot, 30.48
    // m/s becomes 100 ft/s.
    return unit == LengthUnit::Feet ? metres / METRES_PER_FOOT : metres;
}

QString length_unit_name(LengthUnit unit)
{
    return unit == LengthUnit::Feet ? QStringLiteral("ft") : QStringLiteral("m");
}

QString speed_unit_name(LengthUnit unit)
{
    return unit == LengthUnit::Feet ? QStringLiteral("ft/s") : QStringLiteral("m/s");
}

} // namespace tavorin::report
