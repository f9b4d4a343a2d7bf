#pragma once

#include "common/settings_map.h"

#include <QString>
#include <optional>

namespace tavorin::tool {

// Where the read looks for avrdude and what it reports through.
struct ReadSetup {
    SettingsMap settings;      // the console's settings (avrdude_path, avrdude_conf)
    QString application_dir;   // the tool's folder
    QString resource_base_dir; // the installed resources (tools/)
    QString user_data_dir;     // the console's data folder (its tools/ is looked at too)
};

// The installed layout: <prefix>/share/tavorin-flight-console beside <prefix>/bin, else the
// program's own folder (the build tree), as the console resolves its resources.
QString installed_resource_dir(const QString &application_dir);

// Reads the device's EEPROM on `port` with the window's locator, command and worker, into a
// temporary file; avrdude's lines go to standard error as they come. Only a read that ends in
// success is written to `output_path` ("-": standard output), whole. The error is one Turkish
// line. Runs an event loop: needs a QCoreApplication.
std::optional<QString> read_device(const ReadSetup &setup, const QString &port,
                                   const QString &output_path);

} // namespace tavorin::tool
