// The window's first show: the analysis, logbook and settings pages are made whole once the
// window is on screen, a page opened before that is whole when it shows, and the log says
// what the start found in the order it found it.
#include <QtTest>

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "logbook/flight_logbook.h"
#include "window_fixture.h"

using tavorin::FlightLogbook;
using tavorin::MainWindow;
using tavorin::test::WindowFixture;

namespace {

constexpr int ANALYSIS = 2;
constexpr int LOGBOOK = 3;
constexpr int SETTINGS = 4;

// The page at `index` as the tab widget holds it: reaching it so makes nothing.
QWidget *page_at(const MainWindow &window, int index)
{
    return window.tab_widget->widget(index);
}

// Whether the page has its parts: its tables (analysis, logbook) or, with no table, its rows'
// editors (settings), each of them shown when the page is.
bool is_whole(const QWidget &page)
{
    QList<QWidget *> parts;
    for (QTableView *table : page.findChildren<QTableView *>())
        parts.append(table);
    if (parts.isEmpty()) {
        for (QLineEdit *edit : page.findChildren<QLineEdit *>())
            parts.append(edit);
    }
    if (parts.isEmpty())
        return false;
    return std::all_of(parts.cbegin(), parts.cend(),
                       [&page](const QWidget *part) { return part->isVisibleTo(&page); });
}

} // namespace

class TestWindowFirstShow : public QObject {
    Q_OBJECT

private slots:
    // Shown and not yet on screen, the window switches to a page (as a click on its tab or
    // Ctrl+3…5 do): the page shows with all its parts.
    void a_page_opened_at_once_is_whole_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("clicked");
        for (const int index : {ANALYSIS, LOGBOOK, SETTINGS}) {
            QTest::addRow("page %d by its tab", index) << index << true;
            QTest::addRow("page %d by a key", index) << index << false;
        }
    }
    void a_page_opened_at_once_is_whole()
    {
        QFETCH(int, index);
        QFETCH(bool, clicked);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.show();
        QVERIFY(!is_whole(*page_at(window, index))); // nothing made yet
        if (clicked) {
            QTabBar *tabs = window.tab_widget->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        } else {
            window.tab_widget->setCurrentIndex(index); // what the shortcut does
        }
        QCOMPARE(window.tab_widget->currentIndex(), index);
        QWidget *page = page_at(window, index);
        QVERIFY(page->isVisible());
        QVERIFY(is_whole(*page));
    }

    // Nobody reaches the pages: they are whole once the window has been on screen.
    void the_pages_are_whole_after_the_first_show()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        for (const int index : {ANALYSIS, LOGBOOK, SETTINGS})
            QVERIFY(!is_whole(*page_at(window, index)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int index : {ANALYSIS, LOGBOOK, SETTINGS})
            QTRY_VERIFY(!page_at(window, index)->findChildren<QWidget *>().isEmpty());
        QCOMPARE(window.tab_widget->currentIndex(), 0);
    }

    // A broken config.json and another console on the folder: the settings' line comes first,
    // the logbook's after it, as the start met them.
    void the_logbooks_line_follows_the_settings_line()
    {
        WindowFixture fixture;
        fixture.write_config("{\"com_port\": ");
        auto other_console = FlightLogbook::open(fixture.data_dir()).logbook;
        QVERIFY(other_console);
        MainWindow &window = fixture.open();
        const QStringList lines =
            window.log_text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral(">>> UYARI: Ayar dosyası ")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QStringLiteral("başka bir konsol da açık")),
                 qPrintable(lines[1]));
    }
};

QTEST_MAIN(TestWindowFirstShow)
#include "test_window_first_show.moc"
