/*
 * Builds a compared flight's column of figures as text, one cell a row, with the difference to the
 * shown flight added where both have the figure. Differences are taken in metres and seconds, and
 * only then scaled to the chosen unit. The row order has to stay that of figure_rows(), since
 * cells are matched by position.
 */
#include "views/flight_analysis_comparison.h"

#include "common/text_format.h"
#include "views/flight_analysis_text.h"

#include <cmath>

namespace tavorin {
namespace {

const QString ABSENT = QStringLiteral("—");

// A signed number with the true minus sign; a difference that rounds to zero has none.
QString signed_text(double value, int decimals)
{
    const QString magnitude = format_text("{:.{}f}", std::fabs(value), decimals);
    // Detects a rounded zero by its digits: 0.004 at two decimals gives "0.00", whose three zeros
    // plus the point make up all four characters. This needs at least one decimal.
    if (magnitude.count(QLatin1Char('0')) + 1 == magnitude.size() || !std::isfinite(value))
        return magnitude;
    return (value < 0 ? QStringLiteral("−") : QStringLiteral("+")) + magnitude;
}

// The difference in `to_unit` (1 for seconds).
QString cell(std::optional<double> compared, std::optional<double> shown, const QString &value,
             int decimals, const char *symbol, double to_unit = 1.0)
{
    if (!compared)
        return ABSENT;
    if (!shown)
        return value;
    // Subtracting before converting works because the units differ by a factor alone: 837.95 m
    // shown and 850.25 m compared give "−12.30 m".
    return format_text("{}, Δ {} {}", value, signed_text((*shown - *compared) * to_unit, decimals),
                       symbol);
}

double to_unit(LengthUnit unit)
{
    return in_unit(unit, 1.0);
}

QString seconds(std::optional<double> compared, std::optional<double> shown)
{
    // Tested here too, because the value text dereferences `compared` before cell() could check
    // it.
    return compared ? cell(compared, shown, format_text("{:.2f} s", *compared), 2, "s") : ABSENT;
}

QString speed(std::optional<double> compared, std::optional<double> shown, LengthUnit unit)
{
    if (!compared)
        return ABSENT;
    return cell(compared, shown, speed_text(*compared, unit), 1, speed_symbol(unit), to_unit(unit));
}

} // namespace

QList<QString> comparison_figure_cells(const FlightFigures &shown,
                                       const ComparisonFigures &compared, LengthUnit unit)
{
    const QString apogee =
        compared.apogee_m
            ? cell(compared.apogee_m, shown.apogee_m, apogee_text(*compared.apogee_m, unit),
                   unit == LengthUnit::Feet ? 1 : 2, length_symbol(unit), to_unit(unit))
            : ABSENT;
    return {
        apogee,
        seconds(compared.time_to_apogee_s, shown.time_to_apogee_s),
        seconds(compared.boost_time_s, shown.boost_time_s),
        speed(compared.max_ascent_velocity_ms, shown.max_ascent_velocity_ms, unit),
        ABSENT, // the highest descent speed needs measured samples
        speed(compared.drogue_descent_rate_ms, shown.drogue_descent_rate_ms, unit),
        speed(compared.main_descent_rate_ms, shown.main_descent_rate_ms, unit),
        ABSENT, // so does the landing speed
        seconds(compared.flight_time_s, shown.flight_time_s),
        ABSENT, // the sample-rate check is the dump's
    };
}

} // namespace tavorin
