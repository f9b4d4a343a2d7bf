#pragma once

#include "tool/tool_run.h"

#include <QFont>

namespace tavorin::tool {

// The flight graph of `flight` as PNG bytes, drawn by render_graph_picture in `font`, its texts in
// `unit`. Needs a QGuiApplication.
Outcome graph_png(const DecodedFlight &flight, QSize size, const QFont &font, LengthUnit unit);

// The A4 PDF report of a flight. Needs a QGuiApplication.
Outcome report_pdf(const report::FlightReportInput &input);

} // namespace tavorin::tool
