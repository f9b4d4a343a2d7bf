#pragma once

#include "common/settings_map.h"

#include <QString>

namespace tavorin {

// A config.json that does not parse would be replaced by the defaults at the next save, so it is
// kept first, byte for byte, beside itself as "<name>.bad" (an older copy replaced).
QString broken_settings_copy_path(const QString &path);
// Writes that copy of `bytes`, the file's own; whether it was written.
bool keep_broken_settings_copy(const QString &path, const QByteArray &bytes);

struct SettingsLoad {
    SettingsMap settings;
    QString notice; // the one Turkish line that tells the user, empty when the file was fine
};

// load_settings, plus the copy and its notice for a file that does not parse.
SettingsLoad load_settings_keeping_broken(const QString &path, const SettingsMap &defaults);

} // namespace tavorin
