/*
 * Turns the text of a flight CSV back into a flight in one pass over its lines. Comment lines
 * ahead of the header row fill the flight's header and notes, the header row fixes which cell
 * holds what and in which unit, and each later row becomes one record or is skipped. Rows depend
 * on the columns found before them, so the header row has to come first.
 */
#include "flight/flight_csv.h"

#include "flight/internal/csv_messages.h"
#include "flight/internal/csv_text.h"
#include "flight/truncate_to_int32.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavorin {
namespace {

constexpr double METRES_PER_FOOT = 0.3048;

// Must stay byte for byte what append_head writes as its first line, or looks_like_flight_csv
// stops recognising exported files.
constexpr std::string_view FIRST_LINE = "# Tavorin Flight Console uçuş verisi";

// Header field names of the comment lines and where each goes.
struct HeaderField {
    std::string_view key;
    std::int32_t FlightHeader::*field;
};
// The keys must match the names append_head writes; a key found in no entry is ignored without an
// error.
constexpr HeaderField HEADER_FIELDS[] = {
    {"baseline_x10", &FlightHeader::baseline_x10},
    {"phases", &FlightHeader::phases},
    {"max_alt_cm", &FlightHeader::max_alt_cm},
    {"duration_s", &FlightHeader::duration_s},
    {"record_count", &FlightHeader::record_count},
    {"velocity_apogee_cm", &FlightHeader::velocity_apogee_cm},
    {"altitude_apogee_cm", &FlightHeader::altitude_apogee_cm},
};

std::optional<std::int64_t> parse_integer(std::string_view text, int base = 10)
{
    text = csv::trimmed(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text has to be consumed, so "12" parses but "12abc" and an empty text give no
    // value.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::int32_t clamped(std::int64_t value)
{
    return truncate_to_int32(static_cast<double>(value));
}

// "# key: value" into the flight's header and the CSV's notes.
void read_comment(std::string_view line, FlightCsv &csv)
{
    line.remove_prefix(1);
    // Splits at the first colon only, so "source_file: a:b.bin" keeps "a:b.bin" whole. The title
    // line has no colon and ends here.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    const std::string_view key = csv::trimmed(line.substr(0, colon));
    const std::string_view value = csv::trimmed(line.substr(colon + 1));
    if (key == "source_file") {
        csv.source_file = csv::to_qstring(value);
    } else if (key == "sample_rate_hz") {
        const std::optional<double> rate = csv::parse_number(value);
        if (rate && std::isfinite(*rate))
            csv.sample_rate_hz = rate;
    } else if (key == "records") {
        csv.flight.records_synthesized = value == "synthesized";
    } else if (key == "magic") {
        if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
            // from_chars takes no "0x" prefix, hence the cut. The 64-bit parse leaves room for
            // eight hex digits above the int32 range, such as FFFFFFFF.
            if (const auto magic = parse_integer(value.substr(2), 16))
                csv.flight.header.magic = static_cast<std::uint32_t>(*magic);
        }
    } else {
        for (const HeaderField &field : HEADER_FIELDS) {
            if (key == field.key) {
                if (const auto number = parse_integer(value))
                    csv.flight.header.*field.field = clamped(*number);
            }
        }
    }
}

struct Columns {
    // An index of -1 means the header row lacks that column; only time and altitude are required
    // by read_flight_csv.
    qsizetype time = -1;
    qsizetype altitude = -1;
    qsizetype velocity = -1;
    qsizetype phase = -1;
    qsizetype cells_needed = 0;  // the cells a row is read up to
    double to_metres = 1.0;      // of the altitude column
    double velocity_to_ms = 1.0; // of the velocity column
};

Columns columns_of(std::string_view line)
{
    Columns columns;
    csv::CellReader names(line, ',');
    csv::Cell cell;
    for (qsizetype i = 0; names.next(cell); ++i) {
        const std::string_view name = csv::trimmed(cell.text);
        if (name == "time_s") {
            columns.time = i;
        } else if (name == "altitude_m" || name == "altitude_ft") {
            columns.altitude = i;
            columns.to_metres = name == "altitude_ft" ? METRES_PER_FOOT : 1.0;
        } else if (name == "velocity_ms" || name == "velocity_fts") {
            columns.velocity = i;
            columns.velocity_to_ms = name == "velocity_fts" ? METRES_PER_FOOT : 1.0;
        } else if (name == "phase")
            columns.phase = i;
    }
    // One past the rightmost column in use. For "time_s,altitude_m,velocity_ms,phase,phase_name"
    // that is 3 + 1 = 4, so phase_name is not needed.
    columns.cells_needed =
        std::max({columns.time, columns.altitude, columns.velocity, columns.phase}) + 1;
    return columns;
}

std::optional<FlightRecord> record_of(const QList<csv::Cell> &cells, const Columns &columns)
{
    // Guards the two index accesses below against short rows. The caller has already made sure
    // that both columns exist.
    if (cells.size() <= std::max(columns.time, columns.altitude))
        return std::nullopt;
    const std::optional<double> time_s = csv::parse_number(cells[columns.time].text);
    const std::optional<double> altitude_m = csv::parse_number(cells[columns.altitude].text);
    if (!time_s || !std::isfinite(*time_s) || !altitude_m || !std::isfinite(*altitude_m))
        return std::nullopt;
    FlightRecord record;
    record.time_s = *time_s;
    // Rounds before converting, since 0.29 * 100 is 28.999999999999996 in binary and plain
    // truncation would lose a centimetre. In feet, 40.00 becomes 1219.2 and then 1219 cm.
    record.alt_cm = truncate_to_int32(std::nearbyint(*altitude_m * columns.to_metres * 100));
    // Velocity and phase are optional: a missing or unparsable cell leaves the record's default
    // and the row still counts. For example, 16.4 ft/s gives 4.99872, stored as 5 m/s.
    if (columns.velocity >= 0 && columns.velocity < cells.size()) {
        if (const auto velocity = csv::parse_number(cells[columns.velocity].text))
            record.velocity_ms =
                truncate_to_int32(std::nearbyint(*velocity * columns.velocity_to_ms));
    }
    if (columns.phase >= 0 && columns.phase < cells.size()) {
        if (const auto phase = parse_integer(cells[columns.phase].text))
            record.phase = clamped(*phase);
    }
    return record;
}

} // namespace

bool looks_like_flight_csv(QByteArrayView bytes)
{
    return csv::without_bom(bytes).substr(0, FIRST_LINE.size()) == FIRST_LINE;
}

FlightCsvReadResult read_flight_csv(QByteArrayView bytes)
{
    if (!csv::is_readable_text(bytes))
        return {std::nullopt, QString::fromUtf8(csv::UNREADABLE_TEXT)};

    // Shares its name with the namespace; names before "::" are looked up among namespaces and
    // types only, so "csv::" still works below.
    FlightCsv csv;
    std::optional<Columns> columns;
    QList<csv::Cell> cells;
    csv::LineReader lines(csv::without_bom(bytes));
    std::string_view line;
    qsizetype previous_line = 0;
    while (lines.next(line, ',')) {
        if (csv::trimmed(line).empty())
            continue;
        if (line.front() == '#') {
            // Once the header row is found, comment lines are skipped, so they cannot change the
            // flight's header midway through the data.
            if (!columns)
                read_comment(line, csv);
            continue;
        }
        if (!columns) {
            const Columns named = columns_of(line);
            if (named.time < 0)
                return {std::nullopt, QString::fromUtf8(csv::NO_TIME_COLUMN)};
            if (named.altitude < 0)
                return {std::nullopt, QString::fromUtf8(csv::NO_ALTITUDE_COLUMN)};
            columns = named;
            continue;
        }
        csv::split_cells(line, ',', cells, columns->cells_needed);
        const std::optional<FlightRecord> record = record_of(cells, *columns);
        if (!record)
            continue;
        const QList<FlightRecord> &records = csv.flight.records;
        // Compares with the last row kept, not the last line read, and notes only the first step
        // back. Equal times do not count. The row is appended all the same, so records stay in
        // file order and their times may decrease.
        if (!csv.backward_time && !records.isEmpty() && record->time_s < records.last().time_s) {
            csv.backward_time = BackwardTime{lines.line_number(), record->time_s, previous_line,
                                             records.last().time_s};
        }
        // Updated only for kept rows and after the check above, so it still names the earlier row
        // when a step back is recorded.
        previous_line = lines.line_number();
        csv.flight.records.append(*record);
    }
    // Reached without columns when the text is empty or holds nothing but blank and comment lines.
    if (!columns)
        return {std::nullopt, QString::fromUtf8(csv::NO_TIME_COLUMN)};
    if (csv.flight.records.isEmpty())
        return {std::nullopt, QString::fromUtf8(csv::NO_DATA_ROW)};
    return {std::move(csv), QString()};
}

} // namespace tavorin
