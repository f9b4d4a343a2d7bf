/*
 * Recognises column names and units of a simulation CSV. Both lookups fold their text first, so
 * case, surrounding blanks and the Turkish i variants do not matter, and both return nothing for
 * text they do not know.
 */
#include "flight/internal/simulation_columns.h"

#include "flight/internal/csv_text.h"

#include <QString>
#include <QStringList>

namespace tavorin::csv {
namespace {

constexpr double METRES_PER_FOOT = 0.3048;

// Lower case with every I, İ, ı and i the same letter, so "TIME", "İrtifa" and "Dikey HIZ"
// match however a keyboard or a locale wrote them.
QString folded(std::string_view text)
{
    QString name = to_qstring(text);
    // Replaced before toLower, which would turn İ into an i followed by a combining dot and so
    // miss the table.
    name.replace(QChar(0x0130), QLatin1Char('i')).replace(QChar(0x0131), QLatin1Char('i'));
    return name.toLower().simplified();
}

// Entries must be written as folded() returns them: "hiz" with a dotted i, since a "hız" here
// would never match.
struct Names {
    QStringList time = {"time", "zaman"};
    QStringList altitude = {"altitude", "height", "yükseklik", "irtifa"};
    QStringList velocity = {"vertical velocity", "vertical speed", "dikey hiz", "düşey hiz"};
};

} // namespace

std::optional<Quantity> quantity_named(std::string_view name)
{
    static const Names names; // already folded
    const QString key = folded(name);
    if (names.time.contains(key))
        return Quantity::Time;
    if (names.altitude.contains(key))
        return Quantity::Altitude;
    if (names.velocity.contains(key))
        return Quantity::Velocity;
    return std::nullopt;
}

std::optional<double> unit_factor(Quantity quantity, std::string_view unit)
{
    const QString key = folded(unit);
    // A unit counts only for its own quantity, so "m" is refused for a time. The factor multiplies
    // a cell into SI: 36 km/h becomes 10 m/s.
    switch (quantity) {
    case Quantity::Time:
        if (key == QLatin1String("s"))
            return 1.0;
        if (key == QLatin1String("ms"))
            return 1e-3;
        if (key == QLatin1String("min"))
            return 60.0;
        break;
    case Quantity::Altitude:
        if (key == QLatin1String("m"))
            return 1.0;
        if (key == QLatin1String("km"))
            return 1000.0;
        if (key == QLatin1String("ft"))
            return METRES_PER_FOOT;
        break;
    case Quantity::Velocity:
        if (key == QLatin1String("m/s"))
            return 1.0;
        if (key == QLatin1String("km/h"))
            return 1000.0 / 3600.0;
        if (key == QLatin1String("ft/s"))
            return METRES_PER_FOOT;
        break;
    }
    return std::nullopt;
}

} // namespace tavorin::csv
