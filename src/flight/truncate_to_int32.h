#pragma once

// Conversion of a computed double to a 32-bit field. A plain cast of a value outside the
// int32 range (or of NaN) is undefined; this one truncates toward zero inside the range,
// saturates outside it and maps NaN to 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tavorin {

inline std::int32_t truncate_to_int32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace tavorin
