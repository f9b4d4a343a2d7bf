/*
 * Turns a decoded flight into a Turkish text report and puts it on disk. The whole text is first
 * built in memory by ReportText: header fields, flight state, statistics, phase distribution, then
 * one line per record. Only then is the target file opened, written and committed, each step
 * running only if the one before it succeeded. Errors and exceptions from these steps end as one
 * console line and a false result.
 */
#include "flight/flight_report.h"

#include "common/console.h"
#include "common/text_format.h"
#include "common/whole_file_writer.h"
#include "flight/flight_statistics.h"
#include "flight/header_text.h"
#include "flight/phase_name_cache.h"
#include "flight/phase_queries.h"
#include "flight/record_text.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string_view>

namespace tavorin {
namespace {

// The report is written byte for byte, so the native line end is chosen here rather than by a
// text-mode device.
#ifdef Q_OS_WIN
constexpr std::string_view LINE_END = "\r\n";
#else
constexpr std::string_view LINE_END = "\n";
#endif

constexpr std::string_view RECORD_SEPARATOR = "\t\t";

// Gathers the report's bytes in one growing buffer; the line methods finish with LINE_END, so
// callers pass text without a line end.
class ReportText {
public:
    template <typename... Args> void line(fmt::format_string<Args...> pattern, Args &&...args)
    {
        fmt::format_to(std::back_inserter(text_), pattern, std::forward<Args>(args)...);
        end_line();
    }
    // Takes the text as it is, so braces in it are not read as format fields.
    void line(std::string_view text)
    {
        append(text);
        end_line();
    }
    // Time, altitude, velocity and phase name, two tabs apart.
    void record_line(const FlightRecord &record, std::string_view phase_name)
    {
        append_time_text(text_, record);
        append(RECORD_SEPARATOR);
        append_altitude_text(text_, record);
        append(RECORD_SEPARATOR);
        append_velocity_text(text_, record);
        append(RECORD_SEPARATOR);
        append(phase_name);
        end_line();
    }
    void empty_line() { end_line(); }

    // Refers to the buffer itself, so it is valid only as long as this object lives.
    const fmt::memory_buffer &bytes() const { return text_; }

private:
    void append(std::string_view text) { text_.append(text.data(), text.data() + text.size()); }
    void end_line() { append(LINE_END); }

    fmt::memory_buffer text_;
};

// Needs at least one record and statistics made from the same flight, since the percentages divide
// by the record count.
void build_report(ReportText &report, const Flight &flight, const FlightStatistics &statistics)
{
    const FlightHeader &header = flight.header;
    const QList<FlightRecord> &records = flight.records;
    report.line("EEPROM UÇUŞ VERİSİ ANALİZİ");
    report.line(std::string(50, '='));
    report.empty_line();
    report.line("HEADER BİLGİLERİ:");
    for (const std::string &field_line : header_field_lines(header))
        report.line(std::string_view(field_line));
    if (flight.records_synthesized)
        report.line(std::string_view(SYNTHESIZED_RECORDS_NOTE));
    report.empty_line();
    report.line("Apogee Basınç: {:.1f} hPa", header.apogee_pressure_hpa());
    report.empty_line();
    report.line("UÇUŞ DURUMU:");
    report.line(has_apogee_sample(records) ? "✅ Apogee Onaylandı" : "❌ Apogee Tespit Edilemedi");
    report.line(has_descent_sample(records) ? "✅ İniş Onaylandı" : "❌ İniş Tespit Edilemedi");
    report.empty_line();
    report.line("İSTATİSTİKLER:");
    report.line("Max Yükseklik: {:.2f} m", statistics.records.max_yukseklik_m);
    report.line("Max Yükseliş Hızı: {:.2f} m/s", statistics.records.max_yukselis_hizi);
    // The statistic keeps its negative sign; -12 is shown as 12.00.
    report.line("Max İniş Hızı: {:.2f} m/s", std::fabs(statistics.records.max_inis_hizi));
    report.empty_line();
    report.line("FAZ DAĞILIMI:");
    const double record_count = static_cast<double>(records.size());
    // The percent sign comes first, as in Turkish: 30 of 120 records give "%25.0".
    for (const auto &[name, count] : statistics.faz_dagilimi)
        report.line("{}: {} kayıt (%{:.1f})", name, count, count / record_count * 100);
    report.empty_line();
    report.line("DETAYLI KAYITLAR:");
    report.line("Zaman(s)\tYükseklik(m)\tHız(m/s)\tFaz");
    report.line(std::string(60, '-'));
    // Each distinct phase name is converted to UTF-8 once, however many records share it;
    // record_line copies the bytes before the next lookup.
    PhaseNameCache phase_names;
    for (const FlightRecord &record : records) {
        report.record_line(record, phase_names.utf8(record.phase));
    }
}

// Gives false so that callers can print and return in one statement.
bool report_failure(const QString &filename, const QString &reason)
{
    console_print(fmt::format("Export hatası: {}: {}", filename, reason));
    return false;
}

} // namespace

bool export_flight_report(const Flight &flight, const QString &filename)
{
    if (flight.records.isEmpty())
        return false;

    try {
        // Dereferenced below without a check: it is empty only for a flight without records, which
        // has returned already.
        const std::optional<FlightStatistics> statistics = flight_statistics(flight);
        ReportText report;
        build_report(report, flight, *statistics);

        // Whole or not at all: a failure keeps an earlier report at the path as it was.
        WholeFileWriter file(filename);
        std::optional<QString> error = file.open();
        if (!error) {
            const fmt::memory_buffer &bytes = report.bytes();
            error = file.write(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        }
        // Commit is reached only after a complete write, and the first error is the one reported.
        if (!error)
            error = file.commit();
        if (error)
            return report_failure(filename, *error);
        return true;
    } catch (const std::exception &failure) {
        return report_failure(filename, QString::fromUtf8(failure.what()));
    }
}

} // namespace tavorin
