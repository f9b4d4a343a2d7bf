#pragma once

// What the two start-up programs share: once their window is exposed the process ends at
// once, so that the parent's clock stops at "window shown" and no tear-down is counted.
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
