/*
 * Locates avrdude and its configuration by testing candidate paths in a fixed order, the first hit
 * winning, and assembles the argument list for an EEPROM read. The tools folder is settled in the
 * constructor, while the settings are consulted again on each lookup. get_dump_command chains the
 * steps (executable, configuration, programmer arguments, then port and output file) and stops at
 * the first of the lookups that fails, handing back its error text.
 */
#include "device/hardware_manager.h"

#include "common/console.h"
#include "device/code_page_path.h"
#include "device/programmer_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavorin {
namespace {

#ifdef Q_OS_WIN
const QString EXECUTABLE_NAME = QStringLiteral("avrdude.exe");
#else
const QString EXECUTABLE_NAME = QStringLiteral("avrdude");
#endif
// The tools folder beside the application counts only when it holds this entry, on every
// platform.
const QString LOCAL_TOOLS_MARKER = QStringLiteral("avrdude.exe");
const QString CONFIGURATION_NAME = QStringLiteral("avrdude.conf");

// "Exists" is about the entry alone: whether it is a file or can be run is not tested.
bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString joined(const QString &folder, const QString &name)
{
    // cleanPath folds ".." as text, so "/usr/bin" with "../etc/avrdude.conf" gives
    // "/usr/etc/avrdude.conf". An empty folder would give "/tools", a path at the root, so callers
    // must rule that out first.
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

QString choose_tools_dir(const QString &application_dir, const QString &resource_base_dir,
                         const QString &user_data_dir)
{
    const QString local = joined(application_dir, QStringLiteral("tools"));
    if (QFileInfo(local).isDir() && exists(joined(local, LOCAL_TOOLS_MARKER))) {
        console_print(
            ("DEBUG: Yerel tools klasörü kullanılıyor: " + QDir::toNativeSeparators(local))
                .toStdString());
        return local;
    }
    if (!user_data_dir.isEmpty()) {
        const QString user = joined(user_data_dir, QStringLiteral("tools"));
        // Either file is enough: a folder holding only avrdude.conf still supplies the
        // configuration, while the executable is then found on the search path.
        if (QFileInfo(user).isDir() &&
            (exists(joined(user, EXECUTABLE_NAME)) || exists(joined(user, CONFIGURATION_NAME)))) {
            console_print(
                ("DEBUG: Kullanıcı tools klasörü kullanılıyor: " + QDir::toNativeSeparators(user))
                    .toStdString());
            return user;
        }
    }
    // The last choice is returned untested. When nothing is there, the lookups below simply move
    // on to their other places.
    const QString embedded = joined(resource_base_dir, QStringLiteral("tools"));
    console_print(
        ("DEBUG: Gömülü tools klasörü kullanılıyor: " + QDir::toNativeSeparators(embedded))
            .toStdString());
    return embedded;
}

} // namespace

QStringList HardwareManager::default_system_conf_paths()
{
#ifdef Q_OS_WIN
    return {};
#else
    return {QStringLiteral("/etc/avrdude.conf"), QStringLiteral("/usr/local/etc/avrdude.conf")};
#endif
}

HardwareManager::HardwareManager(SettingsMap &config_map, const QString &application_dir,
                                 const QString &resource_base_dir, QStringList system_conf_paths,
                                 const QString &user_data_dir)
    : config(config_map),
      tools_dir(choose_tools_dir(application_dir, resource_base_dir, user_data_dir)),
      system_conf_paths_(std::move(system_conf_paths))
{
}

std::optional<QString> HardwareManager::_find_executable() const
{
    // A configured path that does not exist is passed over without an error, and the search goes
    // on.
    const QString configured = setting_text(config, "avrdude_path", QString());
    if (exists(configured))
        return configured;
    const QString in_tools = joined(tools_dir, EXECUTABLE_NAME);
    if (exists(in_tools))
        return in_tools;
    // The bare name serves every platform, since findExecutable tries the executable suffixes
    // itself on Windows.
    const QString on_search_path = QStandardPaths::findExecutable(QStringLiteral("avrdude"));
    if (!on_search_path.isEmpty())
        return on_search_path;
    return std::nullopt;
}

std::optional<QString>
HardwareManager::_find_configuration(const std::optional<QString> &executable) const
{
    // Tested before the executable is considered, so a configured file is returned even when no
    // avrdude was found.
    const QString configured = setting_text(config, "avrdude_conf", QString());
    if (exists(configured))
        return configured;
    if (!executable)
        return std::nullopt;

    // absolutePath does not resolve symbolic links: for a link at /usr/local/bin/avrdude the
    // search stays around /usr/local, not around the link's target.
    const QString executable_dir = QFileInfo(*executable).absolutePath();
    QStringList candidates = {joined(tools_dir, CONFIGURATION_NAME),
                              joined(executable_dir, CONFIGURATION_NAME)};
#ifndef Q_OS_WIN
    // Installations outside Windows keep avrdude.conf in an etc folder, not beside the program.
    candidates.append(joined(executable_dir, QStringLiteral("../etc/") + CONFIGURATION_NAME));
#endif
    // System-wide files come last, so that a configuration near the program found wins over one
    // that may belong to another installation.
    candidates.append(system_conf_paths_);
    for (const QString &candidate : candidates) {
        if (exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::pair<std::optional<QString>, std::optional<QString>> HardwareManager::find_avrdude() const
{
    // The executable has to be found first, because its folder supplies some of the places
    // searched for the configuration.
    const std::optional<QString> executable = _find_executable();
    return {executable, _find_configuration(executable)};
}

std::pair<std::optional<QStringList>, std::optional<QString>>
HardwareManager::get_dump_command(const QString &com_port, const QString &output_file) const
{
    const auto [executable, configuration] = find_avrdude();
    if (!executable)
        return {std::nullopt,
                QStringLiteral("avrdude bulunamadı! 'tools' klasörünü kontrol edin.")};
    if (!configuration)
        return {std::nullopt, QStringLiteral("avrdude.conf bulunamadı!")};

    const auto [programmer, programmer_error] = programmer_arguments(config);
    if (!programmer)
        return {std::nullopt, programmer_error};

    // avrdude reads its arguments in the system's code page: a path it cannot hold goes in the
    // short form that names the same file.
    QStringList command = {*executable, QStringLiteral("-C"),
                           path_for_code_page_program(*configuration), QStringLiteral("-p"),
                           QStringLiteral("t1616")};
    command << *programmer;
    // The + binds tighter than <<, so the last three pieces form a single item, such as
    // "eeprom:r:dump.bin:r". The first r tells avrdude to read the memory, the final one selects
    // raw binary for the file.
    command << QStringLiteral("-P") << port_name_of(com_port) << QStringLiteral("-U")
            << QStringLiteral("eeprom:r:") + path_for_code_page_program(output_file) +
                   QStringLiteral(":r");
    return {command, std::nullopt};
}

QString port_name_of(const QString &com_port)
{
    // The spaces belong to the separator, so a hyphen inside a name does not cut it: "COM7 -
    // USB-Serial" gives "COM7", and a text without the separator is only trimmed.
    const qsizetype separator = com_port.indexOf(QStringLiteral(" - "));
    return (separator < 0 ? com_port : com_port.left(separator)).trimmed();
}

} // namespace tavorin
