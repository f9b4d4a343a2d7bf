#pragma once

// What the two start-up programs share: once their window is exposed the process ends at
// once, so that the parent's clock stops at "window shown" and none of the program's own
// tear-down is counted. The system's ending of the process is counted: it waits for every
// thread, Qt's paint threads among them.
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace tavorin::bench {

[[noreturn]] inline void exit_once_shown(QWidget &window)
{
    window.show();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace tavorin::bench
