#pragma once

#include "common/settings_map.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tavorin {

// The programmers the read can go through: a jtag2updi bridge (the default) or a plain
// USB-serial adapter on the UPDI line (avrdude's serialupdi).
inline constexpr const char *PROGRAMMER_KEY = "programmer";
inline constexpr const char *SERIALUPDI_BAUD_KEY = "serialupdi_baud";
inline const QString JTAG2UPDI = QStringLiteral("jtag2updi");
inline const QString SERIALUPDI = QStringLiteral("serialupdi");

// The settings' programmer; absent means jtag2updi. Any other value is returned as it is.
QString configured_programmer(const SettingsMap &settings);

// avrdude's arguments for the settings' programmer, or an error text fit for the user:
// ("-c", "jtag2updi"), or ("-c", "serialupdi") followed by ("-b", baud) only when
// serialupdi_baud is set. A baud that is not a whole positive number is an error, as is an
// unknown programmer.
std::pair<std::optional<QStringList>, std::optional<QString>>
programmer_arguments(const SettingsMap &settings);

} // namespace tavorin
