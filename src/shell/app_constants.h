#pragma once

#include <QString>

namespace tavorin {

// Folder of the program's data inside the per-user application data location.
inline const QString APP_NAME = QStringLiteral("Tavorin Altimeter");

// The update web site named by the banner link and the status bar.
inline const QString UPDATE_SITE_URL = QStringLiteral("https://tavorin.example/guncellemeler");
inline const QString UPDATE_SITE_HOST = QStringLiteral("tavorin.example");

// The connection dot while no device is connected (red).
inline const QString DOT_DISCONNECTED_STYLE = QStringLiteral("font-size: 32px; color: #ef4444;");

// The main window's dark theme.
extern const QString MODERN_STYLESHEET;

} // namespace tavorin
