#pragma once

#include "report/report_input.h"

#include <QList>
#include <QString>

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

// Lengths and speeds in the chosen unit, and their unit names ("m", "ft"; "m/s", "ft/s").
double length_in(LengthUnit unit, double metres);
QString length_unit_name(LengthUnit unit);
QString speed_unit_name(LengthUnit unit);

} // namespace tavorin::report
