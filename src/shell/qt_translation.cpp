/*
 * Tries one translator per folder and keeps the first that both loads and installs, so the order
 * of the folders decides.
 */
#include "shell/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavorin {

QStringList qt_translation_folders()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QTranslator *install_qt_translation(QCoreApplication &app, const QStringList &folders)
{
    for (const QString &folder : folders) {
        // Parented to the application, which deletes the one that is kept; a failed one is deleted
        // below instead of lingering as a child until exit.
        auto *translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qtbase_tr"), folder) &&
            QCoreApplication::installTranslator(translator))
            return translator;
        delete translator;
    }
    return nullptr;
}

} // namespace tavorin
