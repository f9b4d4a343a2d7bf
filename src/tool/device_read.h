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

struct ReadOutcome {
    std::optional<QString> error; // one Turkish line; none: the dump was written
    int stop_signal = 0;          // SIGINT or SIGTERM when one ended the read, else 0
};

// Reads the device's EEPROM on `port` with the window's locator, command and worker, into a
// scratch folder; avrdude's lines go to standard error as they come. The output is opened
// first, so an unwritable `output_path` fails before avrdude starts; only a read that ends in
// success is written to it ("-": standard output), whole. A read with no new line from avrdude
// for `timeout_s` seconds is stopped. SIGINT and SIGTERM during the read kill avrdude and
// remove the scratch folder and the output's temporary before the call returns. Runs an event
// loop: needs a QCoreApplication.
ReadOutcome read_device(const ReadSetup &setup, const QString &port, const QString &output_path,
                        int timeout_s);

} // namespace tavorin::tool
