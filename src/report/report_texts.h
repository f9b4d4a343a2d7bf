#pragma once

#include "report/report_input.h"

#include <QList>
#include <QString>
#include <QStringList>

// The Turkish texts of a flight's documents beyond those of the pages they repeat.
namespace tavorin::report {

struct ReportRow {
    QString caption;
    QString value;
};

// The title block: dump, when recorded, the logbook's fields (when in the logbook, empty ones
// left out), the sample rate and whether the samples were measured.
QList<ReportRow> title_rows(const FlightReportInput &input);

// The data page's header values, captions and texts as it shows them.
QList<ReportRow> header_value_rows(const Flight &flight);

// The data page's apogee verdict without its symbol: "Apogee Onaylandı" or
// "Apogee Tespit Edilemedi".
QString apogee_verdict(const Flight &flight);
bool apogee_confirmed(const Flight &flight);

// "Sayfa 2 / 3".
QString page_number_text(int page, int pages);
// "Tavorin Flight Console 1.0.0 (git abc1234)".
QString program_version_text();

// The analysis page's figures table as the page shows it in `input.unit`: its heading
// ("Değer", "Sonuç", each compared flight's name) and a row per figure with its caption, its
// value and a cell per compared flight (comparison_figure_cells).
struct FigureTable {
    QStringList heading;
    QList<QStringList> rows;
};
FigureTable figure_table(const FlightReportInput &input);

} // namespace tavorin::report
