#include "flight/flight_csv.h"

#include "common/text_format.h"
#include "common/whole_file_writer.h"
#include "flight/phase_name_cache.h"
#include "flight/record_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tavorin {
namespace {

constexpr int MAX_TIME_DECIMALS = 9;
// Relative slack of "exact": a few units in the last place of a time times a power of ten.
constexpr double EXACT_RELATIVE = 1e-14;

// The fewest decimals that write every time exactly (to within rounding of the binary value).
int time_decimals(const QList<FlightRecord> &records)
{
    double scale = 1.0;
    for (int decimals = 1; decimals < MAX_TIME_DECIMALS; ++decimals) {
        scale *= 10.0;
        const bool exact =
            std::all_of(records.cbegin(), records.cend(), [scale](const FlightRecord &record) {
                const double scaled = record.time_s * scale;
                return std::isfinite(scaled) && std::fabs(scaled - std::nearbyint(scaled)) <=
                                                    EXACT_RELATIVE * std::fabs(scaled);
            });
        if (exact)
            return decimals;
    }
    return MAX_TIME_DECIMALS;
}

// A file name on one line.
QString one_line(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QByteArray flight_csv_bytes(const Flight &flight, const QString &source_file, double sample_rate_hz)
{
    fmt::memory_buffer text;
    const auto out = std::back_inserter(text);
    const FlightHeader &header = flight.header;
    fmt::format_to(out, "# Tavorin Flight Console uçuş verisi\n");
    fmt::format_to(out, "# source_file: {}\n", one_line(source_file));
    fmt::format_to(out, "# sample_rate_hz: {}\n", sample_rate_hz);
    fmt::format_to(out, "# records: {}\n", flight.records_synthesized ? "synthesized" : "measured");
    fmt::format_to(out, "# magic: 0x{:08X}\n", header.magic);
    fmt::format_to(out, "# baseline_x10: {}\n", header.baseline_x10);
    fmt::format_to(out, "# phases: {}\n", header.phases);
    fmt::format_to(out, "# max_alt_cm: {}\n", header.max_alt_cm);
    fmt::format_to(out, "# duration_s: {}\n", header.duration_s);
    fmt::format_to(out, "# record_count: {}\n", header.record_count);
    fmt::format_to(out, "# velocity_apogee_cm: {}\n", header.velocity_apogee_cm);
    fmt::format_to(out, "# altitude_apogee_cm: {}\n", header.altitude_apogee_cm);
    fmt::format_to(out, "time_s,altitude_m,velocity_ms,phase,phase_name\n");

    const int decimals = time_decimals(flight.records);
    PhaseNameCache names;
    for (const FlightRecord &record : flight.records) {
        fmt::format_to(out, "{:.{}f},", record.time_s, decimals);
        append_altitude_text(text, record);
        const std::string_view name = names.utf8(record.phase);
        fmt::format_to(out, ",{},{},{}\n", record.velocity_ms, record.phase, name);
    }
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QString> export_flight_csv(const Flight &flight, const QString &source_file,
                                         double sample_rate_hz, const QString &path)
{
    try {
        const QByteArray bytes = flight_csv_bytes(flight, source_file, sample_rate_hz);
        const auto failure = write_whole_file(path, bytes);
        if (!failure)
            return std::nullopt;
        switch (failure->step) {
        case WholeFileFailure::Step::Open:
            return format_text("Dosya açılamadı: {}", failure->reason);
        case WholeFileFailure::Step::Write:
            return format_text("Dosyaya yazılamadı: {}", failure->reason);
        case WholeFileFailure::Step::Commit: break;
        }
        return format_text("Dosya kaydedilemedi: {}", failure->reason);
    } catch (const std::exception &failure) {
        return format_text("Dosya yazılamadı: {}", QString::fromUtf8(failure.what()));
    }
}

} // namespace tavorin
