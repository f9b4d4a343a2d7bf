#pragma once

#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace tavorin {

// Where Qt's Turkish catalogue "qtbase_tr" is looked for, first match wins: the "translations"
// folder beside the executable (the Windows layout, which carries the catalogue of the Qt it
// ships), then Qt's own translation folder (Debian: qt6-translations-l10n).
QStringList qt_translation_folders();

// Installs Qt's Turkish catalogue, so that Qt's own dialogs and buttons ("Aç", "İptal",
// "Tamam") speak the language of the rest of the window. The translator belongs to the
// application; nullptr when no folder holds the catalogue (Qt's texts then stay English).
QTranslator *install_qt_translation(QCoreApplication &app,
                                    const QStringList &folders = qt_translation_folders());

} // namespace tavorin
