#pragma once

#include <functional>

class QWidget;

namespace tavorin {

// Runs `then` once, on the event-loop turn after `window` is first on screen: by then its
// first expose has been painted and handed to the screen. Nothing runs while the window is
// not shown on a screen; `then` dies with the window.
void after_first_frame(QWidget *window, std::function<void()> then);

} // namespace tavorin
