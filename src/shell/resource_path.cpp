/*
 * Picks the resource folder afresh on each call, by whether the installed share folder exists.
 */
#include "shell/resource_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavorin {

QString resource_base_dir()
{
    const QString app_dir = QCoreApplication::applicationDirPath();
    const QDir installed(app_dir + QStringLiteral("/../share/tavorin-flight-console"));
    // cleanPath folds the "..": an executable in /usr/bin gives /usr/share/tavorin-flight-console.
    if (installed.exists())
        return QDir::cleanPath(installed.absolutePath());
    return QDir::cleanPath(QFileInfo(app_dir).absoluteFilePath());
}

QString resource_path(const QString &relative_name)
{
    return QDir::cleanPath(resource_base_dir() + QLatin1Char('/') + relative_name);
}

} // namespace tavorin
