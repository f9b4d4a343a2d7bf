/*
 * Reads a simulator's CSV export in one pass over its lines. Comments are kept as events or as the
 * latest candidate for the column names; the first line that is neither blank nor a comment
 * settles the columns, from that candidate or from itself. Later rows are split with the chosen
 * separator, converted to SI units and appended to parallel lists. A bad cell costs a row or a
 * velocity, whereas unusable columns or a time running backwards refuse the whole file.
 */
#include "flight/simulation_csv.h"

#include "common/text_format.h"
#include "flight/internal/csv_messages.h"
#include "flight/internal/csv_text.h"
#include "flight/internal/simulation_columns.h"
#include "flight/time_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavorin {
namespace {

using csv::Quantity;

// Column names beyond this many in one line are refused: no export has that many, and a line
// of nothing but separators is not worth walking name by name.
constexpr qsizetype MAX_NAMED_CELLS = 4096;

// An index of -1 means that the file does not have this column.
struct Column {
    qsizetype index = -1;
    double to_si = 1.0;
};

struct Columns {
    Column time;
    Column altitude;
    Column velocity;
    char separator = ',';
    qsizetype cells_needed = 0; // the cells a row is read up to
};

// A tab wins over a semicolon and a semicolon over a comma, so commas in a line such as "Time
// (s);Speed, total" do not split it.
char separator_of(std::string_view line)
{
    if (line.find('\t') != std::string_view::npos)
        return '\t';
    if (line.find(';') != std::string_view::npos)
        return ';';
    return ',';
}

// The columns named by `line` (a leading "#" removed), or the reason they cannot be used.
// None and no reason when the line names neither time nor altitude.
std::optional<Columns> columns_of(std::string_view line, QString &error)
{
    Columns columns;
    columns.separator = separator_of(line);
    csv::CellReader names(line, columns.separator);
    csv::Cell name_cell;
    bool named_any = false;
    for (qsizetype i = 0; names.next(name_cell); ++i) {
        if (i >= MAX_NAMED_CELLS) {
            error = format_text(csv::TOO_MANY_CELLS_PATTERN, MAX_NAMED_CELLS);
            return std::nullopt;
        }
        const std::string name_text = csv::unquoted(name_cell);
        const std::string_view cell = csv::trimmed(name_text);
        if (cell.empty())
            continue;
        // The last parenthesis opens the unit, so a name may contain parentheses of its own.
        // Without one the whole cell is the name and the unit stays empty.
        const size_t open = cell.rfind('(');
        const std::string_view name =
            csv::trimmed(open == std::string_view::npos ? cell : cell.substr(0, open));
        const std::optional<Quantity> quantity = csv::quantity_named(name);
        if (!quantity)
            continue;
        Column &column = *quantity == Quantity::Time       ? columns.time
                         : *quantity == Quantity::Altitude ? columns.altitude
                                                           : columns.velocity;
        // Skipped before its unit is looked at, so a repeated name with an unknown unit does not
        // refuse the file.
        if (column.index >= 0)
            continue; // the first of two equal names counts
        named_any = true;
        std::string_view unit;
        if (open != std::string_view::npos) {
            // In "Time (s)" the parentheses are at 5 and 7, leaving one character. With no closing
            // parenthesis the rest of the cell is the unit.
            const size_t close = cell.find(')', open);
            unit = csv::trimmed(cell.substr(open + 1, close == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : close - open - 1));
        }
        // Reached only for recognised names, so odd units in other columns do no harm.
        const std::optional<double> factor = csv::unit_factor(*quantity, unit);
        if (!factor) {
            error = format_text(csv::UNKNOWN_UNIT_PATTERN, csv::to_qstring(unit),
                                csv::to_qstring(cell));
            return std::nullopt;
        }
        column.index = i;
        column.to_si = *factor;
        // With time, altitude and velocity at indexes 0, 1 and 4 this ends at 5, and cells after
        // those need not be split.
        columns.cells_needed = std::max(columns.cells_needed, i + 1);
    }
    // Leaving error empty tells the caller that this is no line of names and that another may be
    // tried.
    if (!named_any)
        return std::nullopt;
    if (columns.time.index < 0) {
        error = QString::fromUtf8(csv::NO_TIME_COLUMN);
        return std::nullopt;
    }
    if (columns.altitude.index < 0) {
        error = QString::fromUtf8(csv::NO_ALTITUDE_COLUMN);
        return std::nullopt;
    }
    return columns;
}

constexpr std::string_view EVENT_PREFIX = "Event ";

// A comment about an event, well formed or not: never a line of column names.
bool is_event_line(std::string_view comment)
{
    return csv::trimmed(comment).substr(0, EVENT_PREFIX.size()) == EVENT_PREFIX;
}

// "Event NAME occurred at t=SECONDS seconds" (after the "#").
std::optional<SimulationEvent> event_of(std::string_view comment)
{
    comment = csv::trimmed(comment);
    constexpr std::string_view AT = " occurred at t=";
    // Valid only after is_event_line() has accepted the comment; otherwise the text could be
    // shorter than the prefix.
    comment.remove_prefix(EVENT_PREFIX.size());
    const size_t at = comment.find(AT);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = csv::trimmed(comment.substr(0, at));
    std::string_view rest = comment.substr(at + AT.size());
    // For "27.782 seconds" the number ends at index 6; without a space the whole rest is parsed.
    const size_t space = rest.find(' ');
    const std::optional<double> time_s = csv::parse_number(rest.substr(0, space));
    if (name.empty() || !time_s || !std::isfinite(*time_s))
        return std::nullopt;
    return SimulationEvent{csv::to_qstring(name), *time_s};
}

// A comma inside a quoted cell of a comma-separated file is a decimal comma too.
std::optional<double> cell_value(const QList<csv::Cell> &cells, const Column &column,
                                 bool decimal_comma)
{
    // A row may be shorter than the line of names; its absent cells count as having no value.
    if (column.index < 0 || column.index >= cells.size())
        return std::nullopt;
    const csv::Cell &cell = cells[column.index];
    const std::optional<double> value = csv::parse_number(cell.text, decimal_comma || cell.quoted);
    if (!value)
        return std::nullopt;
    return *value * column.to_si;
}

} // namespace

SimulationReadResult read_simulation_csv(QByteArrayView bytes)
{
    // Owns the text when it had to be re-encoded. The views used below point into it, so it must
    // outlive the loop.
    QByteArray converted;
    const std::optional<QByteArrayView> text = csv::readable_text(bytes, converted);
    if (!text)
        return {std::nullopt, QString::fromUtf8(csv::UNREADABLE_TEXT)};

    SimulationData data;
    std::optional<Columns> columns;
    std::string_view last_comment;
    bool has_comment = false;
    QList<csv::Cell> cells;
    csv::LineReader lines(csv::without_bom(*text));
    std::string_view line;
    qsizetype previous_line = 0;
    // The separator is known in stages: from the settled columns, else guessed from the latest
    // comment, else '\0' for none yet.
    while (lines.next(line, columns       ? columns->separator
                            : has_comment ? separator_of(last_comment)
                                          : '\0')) {
        if (csv::trimmed(line).empty())
            continue;
        // Blank lines are gone by now, so front() has a character to read.
        if (line.front() == '#') {
            const std::string_view comment = line.substr(1);
            if (is_event_line(comment)) {
                if (std::optional<SimulationEvent> event = event_of(comment))
                    data.events.append(std::move(*event));
            } else if (!columns) {
                // Each comment replaces the one before, so the last one ahead of the first row
                // counts. Once the columns are settled, comments other than events are ignored.
                last_comment = comment;
                has_comment = true;
            }
            continue;
        }
        if (!columns) {
            QString error;
            // An error here, such as an unknown unit, is final: the comment did name columns, so
            // the row is not tried as names.
            if (has_comment)
                columns = columns_of(last_comment, error);
            if (!columns && error.isEmpty()) {
                // A row of names without "#".
                columns = columns_of(line, error);
                // This line held the names and carries no data.
                if (columns)
                    continue;
            }
            if (!columns)
                return {std::nullopt,
                        error.isEmpty() ? QString::fromUtf8(csv::NO_TIME_COLUMN) : error};
        }
        const bool decimal_comma = columns->separator != ',';
        csv::split_cells(line, columns->separator, cells, columns->cells_needed);
        const std::optional<double> time_s = cell_value(cells, columns->time, decimal_comma);
        const std::optional<double> altitude_m =
            cell_value(cells, columns->altitude, decimal_comma);
        if (!time_s || !std::isfinite(*time_s) || !altitude_m || !std::isfinite(*altitude_m))
            continue;
        // Compared with the last row kept, not the last row read, because skipped rows are not in
        // the list. Equal times pass.
        if (!data.time_s.isEmpty() && *time_s < data.time_s.last()) {
            return {std::nullopt, backward_time_text({lines.line_number(), *time_s, previous_line,
                                                      data.time_s.last()})};
        }
        previous_line = lines.line_number();
        data.time_s.append(*time_s);
        data.altitude_m.append(*altitude_m);
        // Appends a value for each kept row, NaN if need be, so that velocity_ms keeps the same
        // length as time_s.
        if (columns->velocity.index >= 0) {
            data.velocity_ms.append(cell_value(cells, columns->velocity, decimal_comma)
                                        .value_or(std::numeric_limits<double>::quiet_NaN()));
        }
    }
    if (!columns) {
        // Names without a row of data under them.
        QString error;
        // The file ended before any row, so the last comment is examined only to choose the
        // message: proper column names mean that just the data is missing.
        if (has_comment && columns_of(last_comment, error))
            return {std::nullopt, QString::fromUtf8(csv::NO_DATA_ROW)};
        return {std::nullopt, error.isEmpty() ? QString::fromUtf8(csv::NO_TIME_COLUMN) : error};
    }
    if (data.time_s.isEmpty())
        return {std::nullopt, QString::fromUtf8(csv::NO_DATA_ROW)};
    return {std::move(data), QString()};
}

} // namespace tavorin
