#pragma once

class QTabWidget;
class QWidget;

namespace tavorin {

// The widget a tab widget keeps its pages in. A page made there from the start stays in place
// when its tab is added; a page moved there has the window's style sheet worked out again for
// everything it holds, which costs a start a few milliseconds per page.
QWidget *tab_page_parent(QTabWidget *tabs);

} // namespace tavorin
