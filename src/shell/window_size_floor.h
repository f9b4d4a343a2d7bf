#pragma once

#include <QObject>
#include <QSize>

#include <functional>

class QWidget;

namespace tavorin {

// Keeps a window's minimum size at the larger of a fixed floor and what its layout needs, also
// when its contents later need more (a loaded flight's longer summary): a window smaller than
// its layout clips its texts, and Turkish loses the dots of İ and Ü first. The minimum never
// exceeds what the window's screen can show (its available area less the window's frame): on a
// smaller screen the window's scroll areas take up the difference. Installed on the window,
// which owns it; the first size is the minimum.
class WindowSizeFloor : public QObject {
public:
    // `layout_need`, when given, is the size the window's layout needs with its scroll areas
    // showing all they hold; without it, the window's own minimum size hint.
    WindowSizeFloor(QWidget *window, QSize floor, std::function<QSize()> layout_need = {});

    QSize needed_size() const;
    // The largest window the screen shows whole.
    QSize screen_bound() const;
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QSize floor_;
    std::function<QSize()> layout_need_;
};

} // namespace tavorin
