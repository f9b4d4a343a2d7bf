#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace tavorin {

// Keeps a window's minimum size at the larger of a fixed floor and what its layout needs, also
// when its contents later need more (a loaded flight's longer summary): a window smaller than
// its layout clips its texts, and Turkish loses the dots of İ and Ü first. Installed on the
// window, which owns it; the first size is the minimum.
class WindowSizeFloor : public QObject {
public:
    WindowSizeFloor(QWidget *window, QSize floor);

    QSize needed_size() const;
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QSize floor_;
};

} // namespace tavorin
