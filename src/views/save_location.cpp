#include "views/save_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavorin {

namespace {

// The documents folder where it exists, else the home folder: a proposed folder that is missing
// makes Qt's dialog open in the working folder instead.
QString default_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace

QString SaveLocation::proposed_path(const QString &file_name) const
{
    const QString folder = last_folder_.isEmpty() ? default_folder() : last_folder_;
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
