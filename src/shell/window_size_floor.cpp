#include "shell/window_size_floor.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace tavorin {

WindowSizeFloor::WindowSizeFloor(QWidget *window, QSize floor, std::function<QSize()> layout_need)
    : QObject(window), window_(window), floor_(floor), layout_need_(std::move(layout_need))
{
    window_->installEventFilter(this);
    // The style sheet sets the fonts and paddings the layout's needs depend on.
    window_->ensurePolished();
    apply();
    window_->resize(window_->minimumSize());
}

QSize WindowSizeFloor::needed_size() const
{
    const QSize layout_need = layout_need_ ? layout_need_() : window_->minimumSizeHint();
    return floor_.expandedTo(layout_need).boundedTo(screen_bound());
}

QSize WindowSizeFloor::screen_bound() const
{
    const QScreen *screen = window_->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The frame is known once the window is shown; before, a title bar's height stands for it.
    QSize frame = window_->frameGeometry().size() - window_->geometry().size();
    if (!window_->isVisible() || frame.isEmpty())
        frame =
            QSize(0, window_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window_));
    return (screen->availableGeometry().size() - frame).expandedTo(QSize(1, 1));
}

void WindowSizeFloor::apply()
{
    // An explicit minimum; QWidget::setMinimumSize also grows a smaller window to it.
    const QSize needed = needed_size();
    if (window_->minimumSize() != needed)
        window_->setMinimumSize(needed);
    // A window from a larger screen, or restored larger, is brought within this one.
    const QSize bound = screen_bound();
    if (window_->width() > bound.width() || window_->height() > bound.height())
        window_->resize(window_->size().boundedTo(bound));
}

bool WindowSizeFloor::eventFilter(QObject *watched, QEvent *event)
{
    // The window's layout has handled the request (it runs before event filters) and its
    // minimum size hint is current; a move to another screen changes what it may show.
    if (watched == window_ &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ScreenChangeInternal))
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace tavorin
