#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <string>

namespace tavorin {

// The settings map: keys keep their insertion order, so config.json is written with the known
// keys first in their fixed order and unknown keys after them in the order the file had them.
using SettingsMap = nlohmann::ordered_json;

// What a load found at the path.
enum class SettingsFileState {
    absent,     // no file
    unusable,   // unreadable, not a regular file, over 1 MiB, or JSON that is not an object
    unparsable, // text that is not JSON, also after the 8-bit decoding, or nested over 64 deep
    loaded,     // an object, laid over the defaults
};

struct SettingsRead {
    SettingsMap settings;
    SettingsFileState state = SettingsFileState::absent;
    QByteArray file_bytes; // as read, empty when absent or unreadable
};

// The defaults in their order with the file's members laid over them. A missing, unreadable
// or broken file, or one whose JSON value is not an object, gives a copy of the defaults.
// The file is text in the system's encoding: valid UTF-8 is taken as it is, other bytes are
// decoded in the system's 8-bit encoding first.
SettingsRead read_settings(const QString &path, const SettingsMap &defaults);
SettingsMap load_settings(const QString &path, const SettingsMap &defaults);

// config.json's text: two-space indent, ": " separators, every non-ASCII character as \uXXXX,
// no line break after the closing brace.
std::string settings_to_text(const SettingsMap &settings);

// Replaces the file atomically; an interrupted save leaves the previous file whole.
bool save_settings(const QString &path, const SettingsMap &settings);

// Hand-edited files may hold a value of another type; readers then use their fallback, and the
// map keeps (and later writes back) the file's value unchanged.
QString setting_text(const SettingsMap &settings, const char *key, const QString &fallback);
double setting_number(const SettingsMap &settings, const char *key, double fallback);

} // namespace tavorin
