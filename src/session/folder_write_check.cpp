/*
 * Answers from a real attempt, so the result holds only for the moment of the call and a later
 * write can still fail.
 */
#include "session/folder_write_check.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace tavorin {

std::optional<QString> folder_write_error(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("klasör yok");
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".yazma_denemesi_XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    return std::nullopt; // removed as the probe goes
}

} // namespace tavorin
