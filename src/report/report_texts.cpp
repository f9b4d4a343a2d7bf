/*
 * Turns a flight and its report input into the Turkish captions and values of the title block,
 * header values, apogee verdict, page number, version and figures table. The functions keep no
 * state and can be called in any order; the verdict text rests on the same test that callers can
 * ask for directly. The figures table joins two sources, the analysis rows and the compared
 * flights' cells, and matches them by position.
 */
#include "report/report_texts.h"

#include "build_version.h"
#include "common/text_format.h"
#include "flight/comparison_figures.h"
#include "flight/phase_queries.h"
#include "views/flight_analysis_comparison.h"
#include "views/flight_analysis_text.h"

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
        // A field of nothing but spaces counts as empty and gets no row; a text that is kept goes
        // in untrimmed.
        for (const auto &[caption, text] : fields) {
            if (!text->trimmed().isEmpty())
                rows.append({QString::fromUtf8(caption), *text});
        }
    }
    rows.append({QStringLiteral("Örnekleme hızı"), format_text("{:g} Hz", input.sample_rate_hz)});
    rows.append({QStringLiteral("Örnekler"), input.flight.records_synthesized
                                                 ? QStringLiteral("Özetten üretildi, ölçülmedi")
                                                 : QStringLiteral("Ölçüldü")});
    return rows;
}

QList<ReportRow> header_value_rows(const Flight &flight)
{
    const FlightHeader &header = flight.header;
    // Scans the records themselves, while "Max Yükseklik" below comes from the header. The empty
    // check has to come first: on an empty list max_element returns cend(), which must not be
    // dereferenced.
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
    // The empty check short-circuits, so has_apogee_sample() is handed at least one record.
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
    // The pieces are joined at compile time, so both macros must expand to string literals.
    return QStringLiteral("Tavorin Flight Console " TAVORIN_VERSION " (git " TAVORIN_GIT_COMMIT
                          ")");
}

FigureTable figure_table(const FlightReportInput &input)
{
    FigureTable table{{QStringLiteral("Değer"), QStringLiteral("Sonuç")}, {}};
    for (const TextRow &row : figure_rows(input.analysis.figures, input.unit))
        table.rows.append({row.caption, row.value});
    // first() must not be asked for more flights than there are, hence the min. Each pass adds one
    // heading and one cell to every row, so rows stay as wide as the heading: with two compared
    // flights both are 4 wide.
    for (const ComparisonFlight &flight :
         input.comparisons.first(std::min(input.comparisons.size(), MAX_REPORT_COMPARISONS))) {
        table.heading.append(flight.name);
        // Cells meet their rows by index alone, so comparison_figure_cells() has to keep the order
        // of figure_rows().
        const QList<QString> cells =
            comparison_figure_cells(input.analysis.figures, comparison_figures(flight), input.unit);
        // The page leaves a row past the cells blank (the summary's note).
        for (qsizetype row = 0; row < table.rows.size(); ++row)
            table.rows[row].append(row < cells.size() ? cells[row] : QString());
    }
    return table;
}

} // namespace tavorin::report
