#pragma once

#include <QProcess>

namespace tavorin {

// Windows opens a console for a console tool started from a GUI program; this keeps it hidden.
// Does nothing elsewhere.
void hide_console_window(QProcess &process);

} // namespace tavorin
