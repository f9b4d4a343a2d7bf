// The window's analysis wiring: the page filled on load, the markers fed, and the marker choice
// kept in config.json only once made.

#include <QtTest>

#include "support/dump_builder.h"
#include "support/graph_widget_test_access.h"
#include "views/flight_analysis_page.h"
#include "views/simple_graph_widget.h"
#include "window_fixture.h"

#include <QImage>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>

using tavorin::MainWindow;
using tavorin::test::WindowFixture;

// The tests go through the real window and read the results from its pages. Those about saved
// choices write the config, destroy the window and open another on the same fixture, so that the
// file is all that carries the choice over.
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
        // Empty before the load, so the rows found afterwards must come from process_file().
        QCOMPARE(window.analysis_page->events_table->rowCount(), 0);

        window.process_file(path);

        QVERIFY(window.analysis_page->events_table->rowCount() > 0);
        QCOMPARE(window.analysis_page->events_table->item(0, 0)->text(), QStringLiteral("Kalkış"));
        QVERIFY(window.analysis_page->plain_text().startsWith("Olaylar\n"));
    }

    void the_example_simulation_is_laid_over_the_example_flight()
    {
        WindowFixture fixture;
        // At 2 samples a second one sample step lasts 0.5 s, so the 10.00 s checked below are 20
        // steps. With another frequency the recorded times would differ.
        fixture.write_config("{\"flight_frequency\": 2}");
        MainWindow &window = fixture.open();
        window.process_file(QStringLiteral(TAVORIN_EXAMPLES_DIR "/standard_flight.bin"));
        // The answer must be queued before compare_with_file(), which asks for the file and gets
        // this path instead of opening a dialog.
        fixture.dialogs.answer_next(
            QStringLiteral(TAVORIN_EXAMPLES_DIR "/simulation_openrocket.csv"));
        window.graph_widget->compare_with_file();
        QVERIFY(fixture.dialogs.messages.isEmpty());
        QVERIFY(window.graph_widget->has_comparison());
        window.graph_widget->resize(800, 500);
        QImage image(window.graph_widget->size(), QImage::Format_ARGB32);
        // Runs the paint code into an image, with no window on screen, before the legend is read.
        // The percentage below is relative to the simulation: −13 / 617 is −2.1 %, while −13 / 604
        // would round to −2.2 %.
        window.graph_widget->render(&image);
        // 604 m recorded against 617 m simulated.
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::legend_difference(*window.graph_widget),
                 QStringLiteral("Δ apogee: −13.0 m (−2.1 %)"));

        // The analysis page gains the simulation's column, and loses it with the comparison.
        QTableWidget *figures = window.analysis_page->figures_table;
        // Column 1 holds the recorded flight and column 2 the simulation, headed by its file name.
        QCOMPARE(figures->columnCount(), 3);
        QCOMPARE(figures->horizontalHeaderItem(2)->text(),
                 QStringLiteral("simulation_openrocket.csv"));
        QVERIFY2(figures->item(0, 2)->text().endsWith(QStringLiteral(", Δ −13.00 m")),
                 qPrintable(figures->item(0, 2)->text()));
        // Lift-off to apogee: 10.00 s recorded, the simulation's APOGEE event at 10.1 s.
        QCOMPARE(figures->item(1, 1)->text(), QStringLiteral("10.00 s"));
        // Differences are recorded minus simulated: 10.00 − 10.10 = −0.10 s, with the same sign
        // rule as the −13.00 m above.
        QCOMPARE(figures->item(1, 2)->text(), QStringLiteral("10.10 s, Δ −0.10 s"));
        // The table itself stays and only loses a column, so `figures` can still be used.
        window.graph_widget->clear_comparison();
        QCOMPARE(figures->columnCount(), 2);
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
        // Checked in both rows: a choice never made must leave no key behind, not even one set to
        // false.
        QCOMPARE(saved.contains("show_event_markers"), toggled);
        if (toggled) {
            // Compares positions in the file's text, so this is about the order in which the keys
            // are written.
            QVERIFY(saved.indexOf("\"avrdude_conf\"") < saved.indexOf("\"show_event_markers\""));
            QVERIFY(saved.contains("\"show_event_markers\": true"));
            // The old window has to go first; the markers shown by the next one can then only stem
            // from the saved file.
            fixture.window.reset();
            QVERIFY(fixture.open().graph_widget->events_shown());
        }
    }

    void the_unit_is_kept_only_once_chosen_and_the_figures_follow_it()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.process_file(QStringLiteral(TAVORIN_EXAMPLES_DIR "/standard_flight.bin"));
        QTableWidget *figures = window.analysis_page->figures_table;
        QVERIFY(figures->item(0, 1)->text().contains(QStringLiteral(" m (")));
        window.save_config();
        // Metres are in use here without having been chosen, so saving must not write them down as
        // a choice.
        QVERIFY(!fixture.read_config().contains("\"units\""));

        {
            // The menu owns its actions, so `units` is valid only inside this block.
            const std::unique_ptr<QMenu> menu = window.graph_widget->build_context_menu();
            QAction *units = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("Birim: m / ft"))
                    units = action;
            }
            QVERIFY(units && units->menu());
            // Triggers the second entry directly, without showing the menu. The open table must
            // follow at once, with no reload of the flight.
            units->menu()->actions().at(1)->trigger(); // ft
        }
        QVERIFY2(figures->item(0, 1)->text().contains(QStringLiteral(" ft (")),
                 qPrintable(figures->item(0, 1)->text()));
        // The events table does not follow the unit: its height column stays in metres after the
        // switch to feet.
        QCOMPARE(window.analysis_page->events_table->horizontalHeaderItem(2)->text(),
                 QStringLiteral("Yükseklik (m)"));
        window.save_config();
        QVERIFY(fixture.read_config().contains("\"units\": \"ft\""));
        fixture.window.reset();
        QCOMPARE(fixture.open().graph_widget->units(), tavorin::LengthUnit::Feet);
    }
};

QTEST_MAIN(TestWindowAnalysis)
#include "test_window_analysis.moc"
