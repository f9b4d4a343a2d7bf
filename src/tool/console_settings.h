#pragma once

#include "common/settings_map.h"

#include <QString>

namespace tavorin::tool {

// The console's data folder, where it keeps config.json and its dumps:
// <per-user application data of tavorin-flight-console>/Tavorin Altimeter. Not created.
QString console_data_dir();

// The console's settings as it would load them from `data_dir`/config.json, its defaults
// filled in. Only read: the tool never writes config.json.
SettingsMap console_settings(const QString &data_dir);

// The sample rate the console decodes with (flight_frequency), 200 Hz when not set.
double configured_rate_hz(const SettingsMap &settings);

} // namespace tavorin::tool
