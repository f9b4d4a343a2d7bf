#include "flight/flight_csv.h"

#include "common/text_format.h"
#include "flight/phase_name_cache.h"
#include "flight/record_text.h"

#include <QSaveFile>
#include <algorithm>
#include <charconv>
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

// The time with `decimals` decimals, or, where that text would not read back within the
// tolerance (huge times, whose last decimals are below the double's resolution), the shortest
// text that reads back to the very same double.
void append_time_text(fmt::memory_buffer &text, double time_s, int decimals)
{
    const size_t start = text.size();
    fmt::format_to(std::back_inserter(text), "{:.{}f}", time_s, decimals);
    double back = 0.0;
    const char *first = text.data() + start;
    const char *last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, back);
    if (error == std::errc() && end == last &&
        !(std::fabs(back - time_s) > flight_csv_time_tolerance_s(time_s)))
        return;
    text.resize(start);
    fmt::format_to(std::back_inserter(text), "{}", time_s);
}

// A file name on one line.
QString one_line(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

double flight_csv_time_tolerance_s(double time_s)
{
    return 5e-10 + std::fabs(time_s) * EXACT_RELATIVE;
}

QByteArray flight_csv_bytes(const Flight &flight, const QString &source_file, double sample_rate_hz,
                            LengthUnit unit)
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
    const bool feet = unit == LengthUnit::Feet;
    fmt::format_to(out, feet ? "time_s,altitude_ft,velocity_fts,phase,phase_name\n"
                             : "time_s,altitude_m,velocity_ms,phase,phase_name\n");

    const int decimals = time_decimals(flight.records);
    PhaseNameCache names;
    for (const FlightRecord &record : flight.records) {
        append_time_text(text, record.time_s, decimals);
        text.push_back(',');
        const std::string_view name = names.utf8(record.phase);
        if (feet) {
            // 0.01 ft and 0.1 ft/s are finer than the centimetres and whole m/s they come from.
            fmt::format_to(out, "{:.2f},{:.1f},{},{}\n", in_unit(unit, record.alt_cm / 100.0),
                           in_unit(unit, double(record.velocity_ms)), record.phase, name);
            continue;
        }
        append_altitude_text(text, record);
        fmt::format_to(out, ",{},{},{}\n", record.velocity_ms, record.phase, name);
    }
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QString> export_flight_csv(const Flight &flight, const QString &source_file,
                                         double sample_rate_hz, const QString &path,
                                         LengthUnit unit)
{
    try {
        const QByteArray bytes = flight_csv_bytes(flight, source_file, sample_rate_hz, unit);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return format_text("Dosya açılamadı: {}", file.errorString());
        if (file.write(bytes) != bytes.size()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return format_text("Dosyaya yazılamadı: {}", reason);
        }
        if (!file.commit())
            return format_text("Dosya kaydedilemedi: {}", file.errorString());
        return std::nullopt;
    } catch (const std::exception &failure) {
        return format_text("Dosya yazılamadı: {}", QString::fromUtf8(failure.what()));
    }
}

} // namespace tavorin
