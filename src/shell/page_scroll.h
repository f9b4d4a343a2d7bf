#pragma once

#include <QScrollArea>

class QWidget;

namespace tavorin {

// A frameless, see-through scroll area that stays out of sight while its content has its room
// and scrolls it when the window is shorter or narrower than the content needs (a small laptop
// screen), instead of clipping it. Unlike QScrollArea it asks for its content's whole size,
// so a layout with room to spare lays the content out exactly as without the area.
class PageScroll : public QScrollArea {
public:
    explicit PageScroll(QWidget *content);

    QSize sizeHint() const override;
};

// A PageScroll around `content`, in the place of `content`'s parent.
PageScroll *scrolling_when_short(QWidget *content);

} // namespace tavorin
