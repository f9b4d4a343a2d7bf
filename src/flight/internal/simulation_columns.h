#pragma once

// What a simulator's column name means: its quantity (named in English or Turkish, in any
// case, Turkish dotted and dotless I alike) and the factor from its unit to SI.

#include <optional>
#include <string_view>

namespace tavorin::csv {

enum class Quantity { Time, Altitude, Velocity };

// "Time", "Zaman"; "Altitude", "Height", "Yükseklik", "İrtifa"; "Vertical velocity",
// "Vertical speed", "Dikey hız", "Düşey hız". None for other names.
std::optional<Quantity> quantity_named(std::string_view name);

// Time: s, ms, min; altitude: m, km, ft; velocity: m/s, km/h, ft/s; any case. None for others.
std::optional<double> unit_factor(Quantity quantity, std::string_view unit);

} // namespace tavorin::csv
