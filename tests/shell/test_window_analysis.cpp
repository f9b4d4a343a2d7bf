// The window's analysis wiring: the page filled on load, the markers fed, and the marker choice
// kept in config.json only once made.

#include <QtTest>

#include "support/dump_builder.h"
#include "views/flight_analysis_page.h"
#include "views/simple_graph_widget.h"
#include "window_fixture.h"

#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>

using tavorin::MainWindow;
using tavorin::test::WindowFixture;

class TestWindowAnalysis : public QObject {
    Q_OBJECT

private slots:
    void the_analysis_page_follows_the_graph_and_is_filled_on_load()
    {
        WindowFixture fixture;
        const QString path =
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        QCOMPARE(window.tab_widget->indexOf(window.analysis_page), 2);
        QCOMPARE(window.tab_widget->tabText(2), QStringLiteral("Uçuş Analizi"));
        QCOMPARE(window.analysis_page->events_table->rowCount(), 0);

        window.process_file(path);

        QVERIFY(window.analysis_page->events_table->rowCount() > 0);
        QCOMPARE(window.analysis_page->events_table->item(0, 0)->text(), QStringLiteral("Kalkış"));
        QVERIFY(window.analysis_page->plain_text().startsWith("Olaylar\n"));
    }

    void the_marker_choice_is_kept_after_the_known_keys_once_made_data()
    {
        QTest::addColumn<bool>("toggled");
        QTest::newRow("unused") << false;
        QTest::newRow("turned on") << true;
    }
    void the_marker_choice_is_kept_after_the_known_keys_once_made()
    {
        QFETCH(bool, toggled);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        QVERIFY(!window.graph_widget->events_shown());
        if (toggled)
            window.graph_widget->set_events_shown(true);
        window.save_config();
        const QByteArray saved = fixture.read_config();
        QCOMPARE(saved.contains("show_event_markers"), toggled);
        if (toggled) {
            QVERIFY(saved.indexOf("\"avrdude_conf\"") < saved.indexOf("\"show_event_markers\""));
            QVERIFY(saved.contains("\"show_event_markers\": true"));
            fixture.window.reset();
            QVERIFY(fixture.open().graph_widget->events_shown());
        }
    }
};

QTEST_MAIN(TestWindowAnalysis)
#include "test_window_analysis.moc"
