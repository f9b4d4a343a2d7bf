#include "flight/flight_csv.h"

#include "common/text_format.h"
#include "common/whole_file_writer.h"
#include "flight/internal/accepted_slot_iterator.h"
#include "flight/phase_name_cache.h"
#include "flight/record_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/compile.h>
#include <iterator>

namespace tavorin {
namespace {

constexpr int MAX_TIME_DECIMALS = 9;
// Relative slack of "exact": a few units in the last place of a time times a power of ten.
constexpr double EXACT_RELATIVE = 1e-14;
// Below this many units of the last decimal, a time written exactly is nearer its whole count
// of units than the slack and the product's rounding together, by far.
constexpr double EXACT_TEXT_LIMIT = 1e13;
// A streamed text is handed on in pieces of about this many bytes.
constexpr size_t PIECE_BYTES = size_t(1) << 20;

// The fewest decimals that write every time exactly (to within rounding of the binary value).
template <typename Records> int time_decimals(const Records &records)
{
    double scale = 1.0;
    for (int decimals = 1; decimals < MAX_TIME_DECIMALS; ++decimals) {
        scale *= 10.0;
        const bool exact =
            std::all_of(records.begin(), records.end(), [scale](const FlightRecord &record) {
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

// The time with `decimals` decimals and the separator, or, where that text would not read back
// within the tolerance (huge times, whose last decimals are below the double's resolution), the
// shortest text that reads back to the very same double.
void append_time_text(fmt::memory_buffer &text, double time_s, int decimals)
{
    const size_t start = text.size();
    fmt::format_to(std::back_inserter(text), "{:.{}f}", time_s, decimals);
    double back = 0.0;
    const char *first = text.data() + start;
    const char *last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, back);
    if (!(error == std::errc() && end == last &&
          !(std::fabs(back - time_s) > flight_csv_time_tolerance_s(time_s)))) {
        text.resize(start);
        fmt::format_to(std::back_inserter(text), "{}", time_s);
    }
    text.push_back(',');
}

void append_head(fmt::memory_buffer &text, const FlightHeader &header, bool synthesized,
                 const QString &source_file, double sample_rate_hz, LengthUnit unit)
{
    const auto out = std::back_inserter(text);
    fmt::format_to(out, "# Tavorin Flight Console uçuş verisi\n");
    fmt::format_to(out, "# source_file: {}\n", one_line(source_file));
    fmt::format_to(out, "# sample_rate_hz: {}\n", sample_rate_hz);
    fmt::format_to(out, "# records: {}\n", synthesized ? "synthesized" : "measured");
    fmt::format_to(out, "# magic: 0x{:08X}\n", header.magic);
    fmt::format_to(out, "# baseline_x10: {}\n", header.baseline_x10);
    fmt::format_to(out, "# phases: {}\n", header.phases);
    fmt::format_to(out, "# max_alt_cm: {}\n", header.max_alt_cm);
    fmt::format_to(out, "# duration_s: {}\n", header.duration_s);
    fmt::format_to(out, "# record_count: {}\n", header.record_count);
    fmt::format_to(out, "# velocity_apogee_cm: {}\n", header.velocity_apogee_cm);
    fmt::format_to(out, "# altitude_apogee_cm: {}\n", header.altitude_apogee_cm);
    fmt::format_to(out, unit == LengthUnit::Feet
                            ? "time_s,altitude_ft,velocity_fts,phase,phase_name\n"
                            : "time_s,altitude_m,velocity_ms,phase,phase_name\n");
}

// Phase names by code, the codes a record can hold read from a table.
class PhaseNames {
public:
    std::string_view utf8(int phase)
    {
        if (phase < 0 || phase >= KNOWN)
            return cache_.utf8(phase);
        std::optional<std::string_view> &name = known_[size_t(phase)];
        if (!name)
            name = cache_.utf8(phase); // the cache keeps the bytes
        return *name;
    }

private:
    static constexpr int KNOWN = 16;
    PhaseNameCache cache_;
    std::array<std::optional<std::string_view>, KNOWN> known_;
};

// Appends a row per record; with a sink, hands the text on whenever a piece is full.
template <typename Records, typename TimeText>
bool append_rows(fmt::memory_buffer &text, const Records &records, LengthUnit unit,
                 const CsvPieceSink *sink, TimeText time_text)
{
    PhaseNames names;
    const bool feet = unit == LengthUnit::Feet;
    for (const FlightRecord &record : records) {
        time_text(text, record.time_s);
        if (feet) {
            // 0.01 ft and 0.1 ft/s are finer than the centimetres and whole m/s they come from.
            fmt::format_to(std::back_inserter(text), FMT_COMPILE("{:.2f},{:.1f},{},{}\n"),
                           in_unit(unit, record.alt_cm / 100.0),
                           in_unit(unit, double(record.velocity_ms)), record.phase,
                           names.utf8(record.phase));
        } else {
            append_altitude_text(text, record);
            fmt::format_to(std::back_inserter(text), FMT_COMPILE(",{},{},{}\n"), record.velocity_ms,
                           record.phase, names.utf8(record.phase));
        }
        if (sink && text.size() >= PIECE_BYTES) {
            if (!(*sink)(std::string_view(text.data(), text.size())))
                return false;
            text.clear();
        }
    }
    return true;
}

// The time column's format, compiled once for each number of decimals. A time that the
// decimals write exactly is written from its whole count of units, which is the text {fmt}
// gives (the binary value lies far closer to that count than half a unit) and much cheaper;
// a negative zero, and times too large for that margin, go through the checked text.
#define TAVORIN_TIME_TEXT(decimals, units_per_s)                                                   \
    [](fmt::memory_buffer &out, double time_s) {                                                   \
        const double scaled = time_s * units_per_s;                                                \
        if (!std::signbit(time_s) && scaled < EXACT_TEXT_LIMIT) {                                  \
            const double units = std::nearbyint(scaled);                                           \
            if (std::fabs(scaled - units) <= EXACT_RELATIVE * scaled) {                            \
                const auto whole = static_cast<std::uint64_t>(units);                              \
                constexpr std::uint64_t per_s = units_per_s;                                       \
                fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}.{:0" #decimals "},"),      \
                               whole / per_s, whole % per_s);                                      \
                return;                                                                            \
            }                                                                                      \
        }                                                                                          \
        append_time_text(out, time_s, decimals);                                                   \
    }

template <typename Records>
bool append_rows(fmt::memory_buffer &text, const Records &records, int decimals, LengthUnit unit,
                 const CsvPieceSink *sink)
{
    switch (decimals) {
    case 1: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(1, 10));
    case 2: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(2, 100));
    case 3: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(3, 1000));
    case 4: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(4, 10000));
    case 5: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(5, 100000));
    case 6: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(6, 1000000));
    case 7: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(7, 10000000));
    case 8: return append_rows(text, records, unit, sink, TAVORIN_TIME_TEXT(8, 100000000));
    default: break;
    }
    // No fewer decimals write every time exactly: each goes through the checked text.
    return append_rows(text, records, unit, sink, [](fmt::memory_buffer &out, double time_s) {
        append_time_text(out, time_s, MAX_TIME_DECIMALS);
    });
}

#undef TAVORIN_TIME_TEXT

// The accepted slots of a measured flight as a range of records.
struct MeasuredRecords {
    const MeasuredFlight &flight;
    AcceptedSlotIterator begin() const
    {
        return {flight.first_slot, flight.end_slot, flight.frequency_hz};
    }
    AcceptedSlotIterator end() const
    {
        return {flight.end_slot, flight.end_slot, flight.frequency_hz};
    }
};

} // namespace

double flight_csv_time_tolerance_s(double time_s)
{
    return 5e-10 + std::fabs(time_s) * EXACT_RELATIVE;
}

QByteArray flight_csv_bytes(const Flight &flight, const QString &source_file, double sample_rate_hz,
                            LengthUnit unit)
{
    fmt::memory_buffer text;
    append_head(text, flight.header, flight.records_synthesized, source_file, sample_rate_hz, unit);
    append_rows(text, flight.records, time_decimals(flight.records), unit, nullptr);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool write_measured_flight_csv(const MeasuredFlight &flight, const QString &source_file,
                               const CsvPieceSink &sink, LengthUnit unit)
{
    fmt::memory_buffer text;
    text.reserve(PIECE_BYTES + 256);
    append_head(text, flight.header, false, source_file, flight.frequency_hz, unit);
    const MeasuredRecords records{flight};
    if (!append_rows(text, records, time_decimals(records), unit, &sink))
        return false;
    return text.size() == 0 || sink(std::string_view(text.data(), text.size()));
}

std::optional<QString> export_flight_csv(const Flight &flight, const QString &source_file,
                                         double sample_rate_hz, const QString &path,
                                         LengthUnit unit)
{
    try {
        const QByteArray bytes = flight_csv_bytes(flight, source_file, sample_rate_hz, unit);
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
