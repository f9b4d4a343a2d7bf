/*
 * Registers a hook that QProcess runs while launching the program, so it has to be called before
 * the process is started.
 */
#include "device/hidden_console_window.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tavorin {

void hide_console_window(QProcess &process)
{
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_HIDE;
    });
#else
    Q_UNUSED(process);
#endif
}

} // namespace tavorin
