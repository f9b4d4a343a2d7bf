#include "flight/simulation_csv.h"

#include "common/text_format.h"
#include "flight/internal/csv_messages.h"
#include "flight/internal/csv_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace tavorin {
namespace {

constexpr double METRES_PER_FOOT = 0.3048;

enum class Quantity { Time, Altitude, Velocity };

struct Column {
    qsizetype index = -1;
    double to_si = 1.0;
};

struct Columns {
    Column time;
    Column altitude;
    Column velocity;
    char separator = ',';
};

bool same_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<Quantity> quantity_named(std::string_view name)
{
    if (same_nocase(name, "time"))
        return Quantity::Time;
    if (same_nocase(name, "altitude"))
        return Quantity::Altitude;
    if (same_nocase(name, "vertical velocity"))
        return Quantity::Velocity;
    return std::nullopt;
}

std::optional<double> unit_factor(Quantity quantity, std::string_view unit)
{
    switch (quantity) {
    case Quantity::Time:
        if (unit == "s")
            return 1.0;
        break;
    case Quantity::Altitude:
        if (unit == "m")
            return 1.0;
        if (unit == "ft")
            return METRES_PER_FOOT;
        break;
    case Quantity::Velocity:
        if (unit == "m/s")
            return 1.0;
        if (unit == "ft/s")
            return METRES_PER_FOOT;
        break;
    }
    return std::nullopt;
}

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
    QList<std::string_view> names;
    csv::split_cells(line, columns.separator, names);
    bool named_any = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::string_view cell = csv::trimmed(names[i]);
        const size_t open = cell.rfind('(');
        const std::string_view name =
            csv::trimmed(open == std::string_view::npos ? cell : cell.substr(0, open));
        const std::optional<Quantity> quantity = quantity_named(name);
        if (!quantity)
            continue;
        Column &column = *quantity == Quantity::Time       ? columns.time
                         : *quantity == Quantity::Altitude ? columns.altitude
                                                           : columns.velocity;
        if (column.index >= 0)
            continue; // the first of two equal names counts
        named_any = true;
        std::string_view unit;
        if (open != std::string_view::npos) {
            const size_t close = cell.find(')', open);
            unit = csv::trimmed(cell.substr(open + 1, close == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : close - open - 1));
        }
        const std::optional<double> factor = unit_factor(*quantity, unit);
        if (!factor) {
            error = format_text(csv::UNKNOWN_UNIT_PATTERN, csv::to_qstring(unit),
                                csv::to_qstring(cell));
            return std::nullopt;
        }
        column.index = i;
        column.to_si = *factor;
    }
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
    comment.remove_prefix(EVENT_PREFIX.size());
    const size_t at = comment.find(AT);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = csv::trimmed(comment.substr(0, at));
    std::string_view rest = comment.substr(at + AT.size());
    const size_t space = rest.find(' ');
    const std::optional<double> time_s = csv::parse_number(rest.substr(0, space));
    if (name.empty() || !time_s || !std::isfinite(*time_s))
        return std::nullopt;
    return SimulationEvent{csv::to_qstring(name), *time_s};
}

std::optional<double> cell_value(const QList<std::string_view> &cells, const Column &column,
                                 bool decimal_comma)
{
    if (column.index < 0 || column.index >= cells.size())
        return std::nullopt;
    const std::optional<double> value = csv::parse_number(cells[column.index], decimal_comma);
    if (!value)
        return std::nullopt;
    return *value * column.to_si;
}

} // namespace

SimulationReadResult read_simulation_csv(QByteArrayView bytes)
{
    if (!csv::is_readable_text(bytes))
        return {std::nullopt, QString::fromUtf8(csv::UNREADABLE_TEXT)};

    SimulationData data;
    std::optional<Columns> columns;
    std::string_view last_comment;
    bool has_comment = false;
    QList<std::string_view> cells;
    csv::LineReader lines(csv::without_bom(bytes));
    std::string_view line;
    while (lines.next(line)) {
        if (csv::trimmed(line).empty())
            continue;
        if (line.front() == '#') {
            const std::string_view comment = line.substr(1);
            if (is_event_line(comment)) {
                if (std::optional<SimulationEvent> event = event_of(comment))
                    data.events.append(std::move(*event));
            } else if (!columns) {
                last_comment = comment;
                has_comment = true;
            }
            continue;
        }
        if (!columns) {
            QString error;
            if (has_comment)
                columns = columns_of(last_comment, error);
            if (!columns && error.isEmpty()) {
                // A row of names without "#".
                columns = columns_of(line, error);
                if (columns)
                    continue;
            }
            if (!columns)
                return {std::nullopt,
                        error.isEmpty() ? QString::fromUtf8(csv::NO_TIME_COLUMN) : error};
        }
        const bool decimal_comma = columns->separator != ',';
        csv::split_cells(line, columns->separator, cells);
        const std::optional<double> time_s = cell_value(cells, columns->time, decimal_comma);
        const std::optional<double> altitude_m =
            cell_value(cells, columns->altitude, decimal_comma);
        if (!time_s || !std::isfinite(*time_s) || !altitude_m || !std::isfinite(*altitude_m))
            continue;
        data.time_s.append(*time_s);
        data.altitude_m.append(*altitude_m);
        if (columns->velocity.index >= 0) {
            data.velocity_ms.append(cell_value(cells, columns->velocity, decimal_comma)
                                        .value_or(std::numeric_limits<double>::quiet_NaN()));
        }
    }
    if (!columns) {
        // Names without a row of data under them.
        QString error;
        if (has_comment && columns_of(last_comment, error))
            return {std::nullopt, QString::fromUtf8(csv::NO_DATA_ROW)};
        return {std::nullopt, error.isEmpty() ? QString::fromUtf8(csv::NO_TIME_COLUMN) : error};
    }
    if (data.time_s.isEmpty())
        return {std::nullopt, QString::fromUtf8(csv::NO_DATA_ROW)};
    return {std::move(data), QString()};
}

} // namespace tavorin
