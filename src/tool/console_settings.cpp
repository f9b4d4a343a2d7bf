#include "tool/console_settings.h"

#include "common/settings_file_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tavorin::tool {
namespace {

// The console's program name, which names its per-user data location, and the folder inside.
const QString CONSOLE_PROGRAM_NAME = QStringLiteral("tavorin-flight-console");
const QString CONSOLE_DATA_FOLDER = QStringLiteral("Tavorin Altimeter");
constexpr double DEFAULT_RATE_HZ = 200.0;

} // namespace

QString console_data_dir()
{
    // The per-user location follows the application name; the console's is looked up under
    // its name, then the tool's own is restored.
    const QString own_name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(CONSOLE_PROGRAM_NAME);
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(own_name);
    return QDir(location).filePath(CONSOLE_DATA_FOLDER);
}

SettingsMap console_settings(const QString &data_dir)
{
    SettingsMap defaults;
    defaults["com_port"] = "";
    defaults["flight_frequency"] = DEFAULT_RATE_HZ;
    defaults["avrdude_path"] = "";
    defaults["avrdude_conf"] = "";
    const QString path = QDir(data_dir).filePath(QStringLiteral("config.json"));
    // Not read while a console saves it: on Windows that save would fail.
    const SettingsFileLock lock(path);
    return load_settings(path, defaults);
}

double configured_rate_hz(const SettingsMap &settings)
{
    return setting_number(settings, "flight_frequency", DEFAULT_RATE_HZ);
}

} // namespace tavorin::tool
