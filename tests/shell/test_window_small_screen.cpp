// The window on a 1366 × 768 laptop screen: it never grows past the screen, its pages scroll
// where the screen is shorter than they need, and a read does not make it taller.
#include <QtTest>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "support/dump_builder.h"
#include "support/shown_window_layout.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using namespace tavorin::test;

namespace {

// Shared by main, which writes it into the platform's configuration, and by the first test, which
// checks that the screen really has this size.
constexpr QSize LAPTOP_SCREEN(1366, 768);

// Asked afresh at each call, in global coordinates, without the areas that the window system
// reserves.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The first scroll area of that object name at any depth, or null when there is none, so the
// caller checks the result.
QScrollArea *page_area(MainWindow &window)
{
    return window.findChild<QScrollArea *>(QStringLiteral("pageScroll"));
}

} // namespace

class TestWindowSmallScreen : public QObject {
    Q_OBJECT

private slots:
    // Guards the other tests: had the platform not taken the configuration, their limits would be
    // measured against some other screen.
    void the_screen_is_a_laptops()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), LAPTOP_SCREEN);
    }

    void first_size_and_minimum_fit_the_screen_data()
    {
        QTest::addColumn<bool>("with_flight");
        QTest::newRow("empty") << false;
        QTest::newRow("flight on the data page") << true;
    }
    void first_size_and_minimum_fit_the_screen()
    {
        QFETCH(bool, with_flight);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        show_settled(window);
        if (with_flight) {
            window.process_file(
                fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom()));
            window.tab_widget->setCurrentIndex(0);
            settle_layouts();
        }
        QVERIFY2(
            window.minimumWidth() <= available().width() &&
                window.minimumHeight() <= available().height(),
            qPrintable(
                QString("minimum %1x%2").arg(window.minimumWidth()).arg(window.minimumHeight())));
        QVERIFY2(window.frameGeometry().height() <= available().height(),
                 qPrintable(QString("frame height %1").arg(window.frameGeometry().height())));
        QVERIFY(window.frameGeometry().width() <= available().width());
        // The pages keep the room they need and scroll inside the shorter area.
        QScrollArea *pages = page_area(window);
        QVERIFY(pages);
        QVERIFY(window.tab_widget->height() >= window.tab_widget->minimumSizeHint().height());
        if (pages->height() < window.tab_widget->minimumSizeHint().height())
            QVERIFY(pages->verticalScrollBar()->maximum() > 0);
        verify_no_text_is_clipped(window);
    }

    void maximised_the_status_bar_is_on_the_screen()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle_layouts();
        // Mapped to global coordinates to compare with the screen. QRect's bottom is top + height
        // - 1, so a bar 22 pixels high at y 746 ends at 767, the last row of a 768-pixel screen.
        const QRect status(window.statusBar()->mapToGlobal(QPoint(0, 0)),
                           window.statusBar()->size());
        QVERIFY2(
            available().contains(status),
            qPrintable(QString("status bar at y %1..%2").arg(status.top()).arg(status.bottom())));
    }

    void a_read_does_not_make_the_window_taller()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        show_settled(window);
        const QSize before = window.size();
        const QSize minimum_before = window.minimumSize();
        // What a read shows: the stop button beside the read button, and the busy bar.
        window.btn_stop->show();
        window.progress->show();
        settle_layouts();
        QCOMPARE(window.size(), before);
        QCOMPARE(window.minimumSize(), minimum_before);
        QCOMPARE(window.btn_stop->y(), window.btn_read->y());
        verify_no_text_is_clipped(window);
    }
};

// The offscreen platform's screen is set before the application starts: a laptop's 1366 × 768.
int main(int argc, char *argv[])
{
    // In the working folder: the platform's options are split at colons, so the path may not
    // carry a Windows drive letter.
    QTemporaryDir config_dir(QStringLiteral("laptop-screen-XXXXXX"));
    const QString config_path = config_dir.filePath(QStringLiteral("laptop-screen.json"));
    QFile config(config_path);
    // The conditions run in order: nothing is written unless the file opened, and a write result
    // below zero ends the program before any test runs.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": "
                                    "\"Laptop\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": "
                                    "%2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                         .arg(LAPTOP_SCREEN.width())
                         .arg(LAPTOP_SCREEN.height())
                         .toUtf8()) < 0)
        return 1;
    // Closing flushes the text to disk before the platform plugin reads it.
    config.close();
    // Must come before QApplication, whose constructor loads the platform plugin named here.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") +
                                   QDir::current().relativeFilePath(config_path).toUtf8());
    QApplication app(argc, argv);
    TestWindowSmallScreen test;
    // qExec returns the number of failed tests, so the exit code is zero only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_small_screen.moc"
