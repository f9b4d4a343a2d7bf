/*
 * Builds a spreadsheet of one flight by filling a single XlsxBook sheet by sheet: the samples,
 * then the analysis with its chart, then the flight's details. The cell calls name no sheet, so
 * they go to the one added last, and each writer must add its sheet before it writes. The analysis
 * sheet's chart reads its points from the first samples sheet by name, so the two writers have to
 * agree on that name, on the columns and on the row limit.
 */
#include "report/flight_workbook.h"

#include "common/text_format.h"
#include "flight/phase_name_cache.h"
#include "report/report_texts.h"

#include <QStringList>
#include <optional>

namespace tavorin::report {
namespace {

// One line of a caption, number and unit table. An absent value is for a figure the flight does
// not give; write_analysis shows a dash for it.
struct NumberRow {
    QString caption;
    std::optional<double> value;
    QString unit;
};

// Splits the records over as many sheets as they need: `row` starts again at 1 on each sheet while
// `next` runs on through the records. With 1,048,576 records the first sheet takes 1,048,575 and
// "Örnekler 2" takes the last one.
void write_samples(XlsxBook &book, const QList<FlightRecord> &records)
{
    const QStringList captions{QStringLiteral("Zaman (s)"), QStringLiteral("Yükseklik (m)"),
                               QStringLiteral("Hız (m/s)"), QStringLiteral("Faz kodu"),
                               QStringLiteral("Faz")};
    PhaseNameCache names;
    qsizetype next = 0;
    int sheet = 1;
    // The test comes at the end so that a flight without records still gets its first sheet, with
    // headings only; the chart refers to that sheet by name. A flight that exactly fills a sheet
    // gets no empty one after it.
    do {
        book.add_sheet(sheet == 1 ? QString::fromUtf8(SAMPLES_SHEET)
                                  : format_text("{} {}", SAMPLES_SHEET, sheet));
        book.column_width(0, 3, 14);
        book.column_width(4, 4, 22);
        book.freeze_header_row();
        book.heading(0, captions);
        for (std::uint32_t row = 1; row <= SAMPLE_ROWS_PER_SHEET && next < records.size();
             ++row, ++next) {
            const FlightRecord &record = records[next];
            book.number(row, 0, record.time_s);
            book.number(row, 1, record.altitude_m());
            book.number(row, 2, record.velocity_ms);
            book.number(row, 3, record.phase);
            book.text_utf8(row, 4, names.utf8(record.phase).data()); // a QByteArray's: ends in 0
        }
        ++sheet;
    } while (next < records.size());
}

// The apogee appears twice, in metres and in feet, with the unit column telling the two apart.
QList<NumberRow> figure_numbers(const FlightFigures &figures)
{
    const QString s = QStringLiteral("s");
    const QString ms = QStringLiteral("m/s");
    QList<NumberRow> rows{
        {QStringLiteral("Apogee"), figures.apogee_m, QStringLiteral("m")},
        {QStringLiteral("Apogee"), figures.apogee_ft, QStringLiteral("ft")},
        {QStringLiteral("Kalkıştan apogee'ye süre"), figures.time_to_apogee_s, s},
        {QStringLiteral("Motor yanma süresi"), figures.boost_time_s, s},
        {QStringLiteral("En yüksek çıkış hızı"), figures.max_ascent_velocity_ms, ms},
        {QStringLiteral("En yüksek iniş hızı"), figures.max_descent_speed_ms, ms},
        {QStringLiteral("Drogue ile ortalama iniş hızı"), figures.drogue_descent_rate_ms, ms},
        {QStringLiteral("Ana paraşütle ortalama iniş hızı"), figures.main_descent_rate_ms, ms},
        {QStringLiteral("Yere iniş hızı"), figures.landing_speed_ms, ms},
        {QStringLiteral("Uçuş süresi"), figures.flight_time_s, s},
    };
    // These three rows come only with a sample rate check, so the table has 10 rows or 13.
    if (const std::optional<SampleRateCheck> &check = figures.sample_rate) {
        rows.append({QStringLiteral("Başlıktaki uçuş süresi"), check->header_duration_s, s});
        rows.append({QStringLiteral("Örneklerin süresi"), check->samples_span_s, s});
        rows.append(
            {QStringLiteral("Uygun örnekleme hızı"), check->fitting_rate_hz, QStringLiteral("Hz")});
    }
    return rows;
}

void write_analysis(XlsxBook &book, const FlightReportInput &input)
{
    book.add_sheet(QString::fromUtf8(ANALYSIS_SHEET));
    book.column_width(0, 0, 34);
    book.column_width(1, 2, 16);
    book.heading(
        0, {QStringLiteral("Olay"), QStringLiteral("Zaman (s)"), QStringLiteral("Yükseklik (m)")});
    std::uint32_t row = 1;
    for (const FlightEvent &event : input.analysis.events()) {
        book.text(row, 0, flight_event_label(event.kind));
        book.number(row, 1, event.time_s);
        book.number(row, 2, event.altitude_m);
        ++row;
    }
    // Leaves one empty row between the tables. With three events in rows 1 to 3, `row` is 4 here
    // and becomes 5: row 4 stays empty, the heading goes in row 5 and the figures start at row 6.
    ++row;
    book.heading(row++, {QStringLiteral("Değer"), QStringLiteral("Sayı"), QStringLiteral("Birim")});
    for (const NumberRow &figure : figure_numbers(input.analysis.figures)) {
        book.text(row, 0, figure.caption);
        // A missing figure gets a dash as text, not 0, which would read as a measured value.
        if (figure.value)
            book.number(row, 1, *figure.value);
        else
            book.text(row, 1, QStringLiteral("—"));
        book.text(row, 2, figure.unit);
        ++row;
    }
    const qsizetype samples = input.flight.records.size();
    // The chart draws from the first samples sheet alone, so its last row is capped at that
    // sheet's size: 1,500,000 samples give 1,048,575. Data rows start at 1, so for a shorter
    // flight the sample count is also its last row.
    const auto last_row = static_cast<std::uint32_t>(
        std::min<qsizetype>(samples, static_cast<qsizetype>(SAMPLE_ROWS_PER_SHEET)));
    book.line_chart(QString::fromUtf8(SAMPLES_SHEET), 0, 1, last_row, QStringLiteral("Yükseklik"),
                    QStringLiteral("Zaman (s)"), QStringLiteral("Yükseklik (m)"), 0, 4);
}

void write_flight(XlsxBook &book, const FlightReportInput &input)
{
    book.add_sheet(QString::fromUtf8(FLIGHT_SHEET));
    book.column_width(0, 0, 30);
    book.column_width(1, 1, 40);
    book.heading(0, {QStringLiteral("Bilgi"), QStringLiteral("Değer"), QStringLiteral("Birim")});
    std::uint32_t row = 1;
    for (const ReportRow &title : title_rows(input)) {
        // The row is picked out by its displayed caption, so this text must stay the same as the
        // one title_rows uses; otherwise the rate would appear twice, once as text.
        if (title.caption == QStringLiteral("Örnekleme hızı"))
            continue; // below, as a number
        book.text(row, 0, title.caption);
        book.text(row, 1, title.value);
        ++row;
    }
    const FlightHeader &header = input.flight.header;
    // Kept apart from the title rows because these go in as numbers with their unit in a column of
    // its own, so they can be calculated with.
    const QList<NumberRow> values{
        {QStringLiteral("Örnekleme hızı"), input.sample_rate_hz, QStringLiteral("Hz")},
        {QStringLiteral("Taban Basınç"), header.baseline_pressure(), QStringLiteral("hPa")},
        {QStringLiteral("Max Yükseklik"), header.max_altitude_m(), QStringLiteral("m")},
        {QStringLiteral("Uçuş Süresi"), header.duration_s, QStringLiteral("sn")},
        {QStringLiteral("Apogee Basınç"), header.apogee_pressure_hpa(), QStringLiteral("hPa")},
        {QStringLiteral("Apogee hızı"), header.velocity_apogee_ms(), QStringLiteral("m/s")},
        {QStringLiteral("Apogee yüksekliği"), header.altitude_apogee_m(), QStringLiteral("m")},
        {QStringLiteral("Başlıktaki kayıt sayısı"), header.record_count, QString()},
        {QStringLiteral("Kayıt sayısı"), static_cast<double>(input.flight.records.size()),
         QString()},
    };
    for (const NumberRow &value : values) {
        book.text(row, 0, value.caption);
        book.number(row, 1, *value.value);
        book.text(row, 2, value.unit);
        ++row;
    }
    book.text(row, 0, QStringLiteral("Apogee durumu"));
    book.text(row, 1, apogee_verdict(input.flight));
}

} // namespace

// The calls run in the order the sheets are to be added to the book.
DocumentBytes flight_workbook(const FlightReportInput &input)
{
    XlsxBook book;
    write_samples(book, input.flight.records);
    write_analysis(book, input);
    write_flight(book, input);
    return book.finish();
}

} // namespace tavorin::report
