#include "shell/after_first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace tavorin {
namespace {

// Watches the window for its native window, then that for its first expose. The expose is
// painted by the window's own handling, which follows the watch's: `then` is queued behind it.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget *window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then))
    {
        window_->installEventFilter(this);
        watch_native_window();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            watch_native_window(); // made by show() just before
        } else if (watched == native_ && event->type() == QEvent::Expose && native_->isExposed() &&
                   then_) {
            native_->removeEventFilter(this);
            window_->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::exchange(then_, nullptr)();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch_native_window()
    {
        QWindow *native = window_->windowHandle();
        if (!native || native == native_)
            return;
        if (native_)
            native_->removeEventFilter(this);
        native_ = native;
        native_->installEventFilter(this);
    }

    QWidget *window_;
    QPointer<QWindow> native_;
    std::function<void()> then_;
};

} // namespace

void after_first_frame(QWidget *window, std::function<void()> then)
{
    new FirstFrameWatch(window, std::move(then));
}

} // namespace tavorin
