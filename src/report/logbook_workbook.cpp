/*
 * Writes a list of flights into one sheet, a row for each flight under a fixed heading row. The
 * cells are placed by column number, so the headings, the widths and the cell calls must change
 * together when a column is added or moved.
 */
#include "report/logbook_workbook.h"

#include "logbook/entry_texts.h"

#include <QStringList>

namespace tavorin::report {

DocumentBytes logbook_workbook(const QList<FlightEntry> &flights)
{
    XlsxBook book;
    book.add_sheet(QString::fromUtf8(LOGBOOK_SHEET));
    book.heading(0, {QStringLiteral("Tarih"), QStringLiteral("Roket"), QStringLiteral("Motor"),
                     QStringLiteral("Yer"), QStringLiteral("Maks. İrtifa (m)"),
                     QStringLiteral("Maks. Hız (m/s)"), QStringLiteral("Uçuş Süresi (s)"),
                     QStringLiteral("Örnek Sayısı"), QStringLiteral("Düzen"),
                     QStringLiteral("Notlar"), QStringLiteral("Döküm Dosyası")});
    book.freeze_header_row();
    // Widths are set by column range, first and last included: 1 to 3 covers rocket, motor and
    // place.
    book.column_width(0, 0, 17);
    book.column_width(1, 3, 18);
    book.column_width(4, 7, 15);
    book.column_width(8, 9, 24);
    book.column_width(10, 10, 50);
    // Row 0 holds the headings; an empty list leaves just those.
    std::uint32_t row = 1;
    for (const FlightEntry &flight : flights) {
        book.text(row, 0, recorded_at_text(flight));
        book.text(row, 1, flight.own.rocket);
        book.text(row, 2, flight.own.motor);
        book.text(row, 3, flight.own.place);
        book.number(row, 4, flight.max_altitude_m);
        book.number(row, 5, flight.max_velocity_ms);
        book.number(row, 6, flight.flight_time_s);
        book.number(row, 7, flight.sample_count);
        book.text(row, 8, layout_text(flight));
        book.text(row, 9, flight.own.notes);
        book.text(row, 10, flight.dump_path);
        ++row;
    }
    return book.finish();
}

} // namespace tavorin::report
