#pragma once

// Settings maps as the settings tests build them: the five keys a config.json of today starts
// with, and a map parsed from a file's bytes.

#include <QByteArray>

#include "common/settings_map.h"

namespace tavorin::test {

inline SettingsMap five_key_defaults()
{
    SettingsMap map;
    map["com_port"] = "";
    map["flight_frequency"] = 200;
    map["last_dump_file"] = "/data/eeprom_dump.bin";
    map["avrdude_path"] = "";
    map["avrdude_conf"] = "";
    return map;
}

// A config.json's bytes as a map, without exceptions: what does not parse is JSON's discarded
// value.
inline SettingsMap parsed_settings(const QByteArray &bytes)
{
    return SettingsMap::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

} // namespace tavorin::test
