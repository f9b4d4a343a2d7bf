#pragma once

#include "common/settings_map.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tavorin {

// Finds avrdude and its avrdude.conf, and builds the command that reads the ATtiny1616's EEPROM
// through the configured programmer into a dump file. Runs nothing; only tests paths for existence.
class HardwareManager {
public:
    // Where distributions install avrdude.conf; looked at after every other place, never on
    // Windows (empty there).
    static QStringList default_system_conf_paths();

    // `config` is the window's settings map, kept by reference: later changes are seen by the
    // next call. `application_dir` is the folder of the program files, `resource_base_dir` the
    // folder that resources resolve against, `user_data_dir` the user's data folder (none:
    // empty). Chooses the tools folder and prints its line: the one beside the application
    // when it holds avrdude.exe, else <user_data_dir>/tools when it holds avrdude or
    // avrdude.conf (a folder the user can write), else the one of the resources.
    HardwareManager(SettingsMap &config, const QString &application_dir,
                    const QString &resource_base_dir,
                    QStringList system_conf_paths = default_system_conf_paths(),
                    const QString &user_data_dir = QString());

    // (executable, configuration file); either may be absent. Tests the disk afresh each call.
    std::pair<std::optional<QString>, std::optional<QString>> find_avrdude() const;

    // (command, none) or (none, error text fit for the user). The command is the program and
    // its ten arguments (two more for a serialupdi baud), each one item: no shell takes part.
    // The programmer comes from the settings (programmer_choice.h).
    std::pair<std::optional<QStringList>, std::optional<QString>>
    get_dump_command(const QString &com_port, const QString &output_file) const;

    SettingsMap &config;
    // Chosen once at construction; it need not exist.
    const QString tools_dir;

private:
    std::optional<QString> _find_executable() const;
    std::optional<QString> _find_configuration(const std::optional<QString> &executable) const;

    const QStringList system_conf_paths_;
};

// The port name of a port box text: the part before the first " - ", trimmed.
QString port_name_of(const QString &com_port);

} // namespace tavorin
