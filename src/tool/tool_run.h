#pragma once

#include "report/report_input.h"
#include "tool/decoded_flight.h"
#include "tool/tool_request.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <variant>

namespace tavorin::tool {

// What one subcommand produced: bytes for the output, or the error line.
using Outcome = std::variant<QByteArray, QString>;

// Draws the PNG picture of a decoded flight at a size; given only where pictures are drawn (the
// picture helper), so the tool itself need not load Qt's drawing libraries.
using PictureOutput =
    std::function<Outcome(const DecodedFlight &flight, QSize size, LengthUnit unit)>;

// Draws the PDF report of a flight; given, like PictureOutput, only by the picture helper.
using ReportOutput = std::function<Outcome(const report::FlightReportInput &input)>;

// Carries out a checked request and returns the exit code: EXIT_DONE, or EXIT_WORK_FAILED
// after one Turkish line on standard error. Needs a QCoreApplication; `png` needs
// `picture_output`, `pdf` needs `report_output`, both a QGuiApplication.
int run_request(const ToolRequest &request, const PictureOutput &picture_output = {},
                const ReportOutput &report_output = {});

// Prints "HATA: <message>" as one line on standard error.
void print_error(const QString &message);

} // namespace tavorin::tool
