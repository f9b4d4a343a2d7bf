#include "views/save_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavorin {

QString SaveLocation::proposed_path(const QString &file_name) const
{
    const QString folder = last_folder_.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : last_folder_;
    return folder.isEmpty() ? file_name : QDir(folder).filePath(file_name);
}

void SaveLocation::remember(const QString &chosen_path)
{
    if (chosen_path.isEmpty())
        return;
    const QFileInfo folder(QFileInfo(chosen_path).absolutePath());
    if (folder.isDir()) // a folder that does not exist would open the dialog elsewhere
        last_folder_ = folder.absoluteFilePath();
}

} // namespace tavorin
