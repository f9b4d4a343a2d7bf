#pragma once

#include "report/report_input.h"
#include "report/xlsx_book.h"

namespace tavorin::report {

// Sheet names of the flight workbook.
inline constexpr const char SAMPLES_SHEET[] = "Örnekler";
inline constexpr const char ANALYSIS_SHEET[] = "Analiz";
inline constexpr const char FLIGHT_SHEET[] = "Uçuş";

// Rows of one samples sheet below its header row (the format's 1,048,576 less one). A longer
// flight goes on into "Örnekler 2", "Örnekler 3" and so on.
inline constexpr std::uint32_t SAMPLE_ROWS_PER_SHEET = 1048575;

// The flight as an .xlsx workbook, numbers stored as numbers (lengths in metres):
//   Örnekler  Zaman (s), Yükseklik (m), Hız (m/s), Faz kodu, Faz; the header row frozen
//   Analiz    the events (time, altitude) and the figures (value and unit), and a line chart
//             of altitude over time
//   Uçuş      the title block, the header values and the apogee verdict
DocumentBytes flight_workbook(const FlightReportInput &input);

} // namespace tavorin::report
