#include "shell/tab_pages.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace tavorin {

QWidget *tab_page_parent(QTabWidget *tabs)
{
    // QTabWidget shows its pages in a stacked widget of its own, its one direct child of that
    // kind; should that ever change, a page made in the tab widget is only moved, as before.
    auto *stack = tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget *>(stack) : tabs;
}

} // namespace tavorin
