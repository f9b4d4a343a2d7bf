#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavorin::test {

// The folder a save dialog proposes before the user has chosen one: the documents folder where
// it exists, else the home folder.
inline QString proposed_save_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace tavorin::test
