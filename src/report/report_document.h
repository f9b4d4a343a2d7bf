#pragma once

#include "report/report_input.h"
#include "report/xlsx_book.h"

#include <optional>

class QPagedPaintDevice;

namespace tavorin::report {

// The flight report's pages on `device` (a QPdfWriter, or a QPrinter the user chose), on its
// page size and margins, in Turkish:
//   page 1  title block, the graph with its axis titles, phase key, events and comparisons
//   then    the data page's header values and apogee verdict, the analysis page's events
//           and figures (a column per compared flight), each as that page shows them in the
//           input's unit
// and on every page the page number and the program's version. The reason when the device
// cannot be painted on.
std::optional<QString> paint_flight_report(QPagedPaintDevice &device,
                                           const FlightReportInput &input);

// The report as an A4 PDF, fonts embedded.
DocumentBytes flight_report_pdf(const FlightReportInput &input);

} // namespace tavorin::report
