#pragma once

#include "common/settings_map.h"

namespace tavorin {

// How long a read may go without a new line from the tool before it is stopped.
inline constexpr int DEFAULT_READ_TIMEOUT_S = 30;
inline constexpr int MAX_READ_TIMEOUT_S = 24 * 60 * 60;

// The setting `read_timeout_s` in whole seconds: a number from 1 to MAX_READ_TIMEOUT_S,
// rounded; missing, of another type or out of range, the default. The key is never written
// here: config.json holds it only once the user has changed it.
int read_timeout_s(const SettingsMap &settings);

} // namespace tavorin
