/*
 * Reads the timeout from the settings, falling back to the default.
 */
#include "device/read_timeout.h"

#include <cmath>

namespace tavorin {

int read_timeout_s(const SettingsMap &settings)
{
    const double seconds = setting_number(settings, "read_timeout_s", DEFAULT_READ_TIMEOUT_S);
    if (!std::isfinite(seconds))
        return DEFAULT_READ_TIMEOUT_S;
    // Rounding precedes the range test: 0.5 becomes 1, 0.4 the default.
    const double whole = std::round(seconds);
    if (whole < 1 || whole > MAX_READ_TIMEOUT_S)
        return DEFAULT_READ_TIMEOUT_S;
    return static_cast<int>(whole);
}

} // namespace tavorin
