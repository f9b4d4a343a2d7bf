#include "shell/window_size_floor.h"

#include <QEvent>
#include <QWidget>

namespace tavorin {

WindowSizeFloor::WindowSizeFloor(QWidget *window, QSize floor)
    : QObject(window), window_(window), floor_(floor)
{
    window_->installEventFilter(this);
    // The style sheet sets the fonts and paddings the layout's needs depend on.
    window_->ensurePolished();
    apply();
    window_->resize(window_->minimumSize());
}

QSize WindowSizeFloor::needed_size() const
{
    return floor_.expandedTo(window_->minimumSizeHint());
}

void WindowSizeFloor::apply()
{
    // An explicit minimum; QWidget::setMinimumSize also grows a smaller window to it.
    const QSize needed = needed_size();
    if (window_->minimumSize() != needed)
        window_->setMinimumSize(needed);
}

bool WindowSizeFloor::eventFilter(QObject *watched, QEvent *event)
{
    // The window's layout has handled the request (it runs before event filters) and its
    // minimum size hint is current.
    if (watched == window_ && event->type() == QEvent::LayoutRequest)
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace tavorin
