#pragma once

#include <QString>

namespace tavorin {

// The main window's dark theme with the font families it names resolved against the system's
// (see theme_style_sheet.cpp). Worked out once per run, on the GUI thread's first call, or
// ahead on a thread of its own.
const QString &theme_style_sheet();

// Starts working the sheet out on a thread of its own: reading the system's font list is the
// longest single step of a start (fontconfig parses its configuration and caches), and the
// window has other work meanwhile. theme_style_sheet() then waits for it. Called on the GUI
// thread, with the application object in place; a second call does nothing. On Linux only,
// where that cost was measured.
void resolve_theme_style_sheet_ahead();

// Starts fontconfig (its configuration and caches, most of that font list's cost) on a thread
// of its own, before the application object exists; resolve_theme_style_sheet_ahead() goes on
// from there. Linux only.
void read_font_configuration_ahead();

} // namespace tavorin
