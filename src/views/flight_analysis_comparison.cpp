#include "views/flight_analysis_comparison.h"

#include "common/text_format.h"

#include <cmath>

namespace tavorin {
namespace {

const QString ABSENT = QStringLiteral("—");

// A signed number with the true minus sign; a difference that rounds to zero has none.
QString signed_text(double value, int decimals)
{
    const QString magnitude = format_text("{:.{}f}", std::fabs(value), decimals);
    if (magnitude.count(QLatin1Char('0')) + 1 == magnitude.size() || !std::isfinite(value))
        return magnitude;
    return (value < 0 ? QStringLiteral("−") : QStringLiteral("+")) + magnitude;
}

QString cell(std::optional<double> compared, std::optional<double> shown, const QString &value,
             int decimals, const char *unit)
{
    if (!compared)
        return ABSENT;
    if (!shown)
        return value;
    return format_text("{}, Δ {} {}", value, signed_text(*shown - *compared, decimals), unit);
}

QString seconds(std::optional<double> compared, std::optional<double> shown)
{
    return compared ? cell(compared, shown, format_text("{:.2f} s", *compared), 2, "s") : ABSENT;
}

QString speed(std::optional<double> compared, std::optional<double> shown)
{
    if (!compared)
        return ABSENT;
    const QString value =
        format_text("{:.1f} m/s ({:.1f} ft/s)", *compared, *compared / METRES_PER_FOOT);
    return cell(compared, shown, value, 1, "m/s");
}

} // namespace

QList<QString> comparison_figure_cells(const FlightFigures &shown,
                                       const ComparisonFigures &compared)
{
    const QString apogee = compared.apogee_m
                               ? cell(compared.apogee_m, shown.apogee_m,
                                      format_text("{:.2f} m ({:.1f} ft)", *compared.apogee_m,
                                                  *compared.apogee_m / METRES_PER_FOOT),
                                      2, "m")
                               : ABSENT;
    return {
        apogee,
        seconds(compared.time_to_apogee_s, shown.time_to_apogee_s),
        seconds(compared.boost_time_s, shown.boost_time_s),
        speed(compared.max_ascent_velocity_ms, shown.max_ascent_velocity_ms),
        ABSENT, // the highest descent speed needs measured samples
        speed(compared.drogue_descent_rate_ms, shown.drogue_descent_rate_ms),
        speed(compared.main_descent_rate_ms, shown.main_descent_rate_ms),
        ABSENT, // so does the landing speed
        seconds(compared.flight_time_s, shown.flight_time_s),
        ABSENT, // the sample-rate check is the dump's
    };
}

} // namespace tavorin
