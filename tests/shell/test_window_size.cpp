#include <QtTest>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "support/dump_builder.h"
#include "support/shown_window_layout.h"
#include "views/flight_data_table.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using namespace tavorin::test;

namespace {

const QSize FLOOR(1200, 750);

QImage window_picture_of(MainWindow &window, QWidget &widget)
{
    return window.grab(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size())).toImage();
}

// Rows of a button's face that hold ink: a pixel that differs clearly from the face colour,
// away from the rounded border.
int ink_rows(const QImage &picture)
{
    const QColor face = picture.pixelColor(picture.width() / 2, 3);
    int rows = 0;
    for (int y = 2; y < picture.height() - 2; ++y) {
        for (int x = 14; x < picture.width() - 14; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - face.red()) + std::abs(pixel.green() - face.green()) +
                    std::abs(pixel.blue() - face.blue()) >
                60) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

void load_flight(WindowFixture &fixture, MainWindow &window)
{
    window.process_file(fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom()));
    window.tab_widget->setCurrentIndex(0);
}

} // namespace

class TestWindowSize : public QObject {
    Q_OBJECT

private slots:
    // On a desktop screen the first size is the minimum, and it holds the whole layout: the
    // pages and the cards show all they hold, no scroll bar in sight.
    void first_and_minimum_size_hold_the_layout()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        show_settled(window);
        QCOMPARE(window.size(), window.minimumSize());
        QVERIFY(window.width() >= FLOOR.width() && window.height() >= FLOOR.height());
        QVERIFY(window.width() >= window.minimumSizeHint().width() &&
                window.height() >= window.minimumSizeHint().height());
        // Every page's tab is in sight: the tab bar needs no scroll arrows.
        QVERIFY2(window.tab_widget->tabBar()->width() >=
                     window.tab_widget->tabBar()->sizeHint().width(),
                 qPrintable(QString("tab bar %1 < %2")
                                .arg(window.tab_widget->tabBar()->width())
                                .arg(window.tab_widget->tabBar()->sizeHint().width())));
        const QList<QScrollArea *> areas =
            window.findChildren<QScrollArea *>(QStringLiteral("pageScroll"));
        QCOMPARE(areas.size(), 2);
        for (QScrollArea *area : areas) {
            QVERIFY(!area->verticalScrollBar()->isVisible());
            QVERIFY(!area->horizontalScrollBar()->isVisible());
            QVERIFY(area->widget()->height() >= area->widget()->minimumSizeHint().height());
        }
    }

    // Every text at its full height: labels and buttons, with no flight and with one whose
    // summary has four lines.
    void no_text_is_clipped_at_the_default_size_data()
    {
        QTest::addColumn<bool>("with_flight");
        QTest::newRow("empty") << false;
        QTest::newRow("flight loaded") << true;
    }
    void no_text_is_clipped_at_the_default_size()
    {
        QFETCH(bool, with_flight);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        show_settled(window);
        if (with_flight) {
            load_flight(fixture, window);
            settle_layouts();
        }
        verify_no_text_is_clipped(window);
    }

    // The dots above İ and Ü: the button's text as the window shows it has as many rows of ink
    // as the same button given more height than it asks for.
    void dots_above_capital_i_and_u_are_drawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("read") << "VERİLERİ OKU";
        QTest::newRow("load") << "DOSYADAN YÜKLE";
    }
    void dots_above_capital_i_and_u_are_drawn()
    {
        QFETCH(QString, text);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        show_settled(window);
        QPushButton *button = text == window.btn_read->text() ? window.btn_read : window.btn_load;
        QCOMPARE(button->text(), text);
        const int in_window = ink_rows(window_picture_of(window, *button));

        button->resize(button->width(), button->sizeHint().height() + 40);
        const int in_full = ink_rows(button->grab().toImage()); // alone: it now overlaps others
        QVERIFY(in_full > 10);
        QCOMPARE(in_window, in_full);
    }
};

QTEST_MAIN(TestWindowSize)
#include "test_window_size.moc"
