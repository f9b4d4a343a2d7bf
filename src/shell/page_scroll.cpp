#include "shell/page_scroll.h"

#include <QScrollBar>

namespace tavorin {

PageScroll::PageScroll(QWidget *content) : QScrollArea(content->parentWidget())
{
    setObjectName(QStringLiteral("pageScroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The window's background shows through, as it does around the content without the area.
    setStyleSheet(QStringLiteral("QScrollArea#pageScroll { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    content->setAutoFillBackground(false);
}

QSize PageScroll::sizeHint() const
{
    // QScrollArea caps its hint at a few dozen lines of text; the content's own hint is meant.
    return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
}

PageScroll *scrolling_when_short(QWidget *content)
{
    return new PageScroll(content);
}

} // namespace tavorin
