#pragma once

// Metres or feet for what the user reads: the graph, the analysis figures, the tool's text and
// the flight CSV (the data table and the text report stay in metres). Values are kept in
// metres everywhere and turned into the chosen unit only where they are written.

#include <QString>
#include <optional>

namespace tavorin {

enum class LengthUnit { Metres, Feet };

inline constexpr double FEET_PER_METRE = 1.0 / 0.3048;

// A length or a speed in metres (per second) in the unit's terms.
constexpr double in_unit(LengthUnit unit, double metres)
{
    return unit == LengthUnit::Feet ? metres * FEET_PER_METRE : metres;
}

constexpr const char *length_symbol(LengthUnit unit)
{
    return unit == LengthUnit::Feet ? "ft" : "m";
}

constexpr const char *speed_symbol(LengthUnit unit)
{
    return unit == LengthUnit::Feet ? "ft/s" : "m/s";
}

// The setting's and the command line's words: "m" and "ft"; none for others.
inline std::optional<LengthUnit> length_unit_named(const QString &name)
{
    if (name == QLatin1String("m"))
        return LengthUnit::Metres;
    if (name == QLatin1String("ft"))
        return LengthUnit::Feet;
    return std::nullopt;
}

} // namespace tavorin
