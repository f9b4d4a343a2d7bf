// The length unit chosen on the settings page, as a user would: the graph, the analysis figures
// and the CSV follow at once, config.json keeps it, and the graph's own menu choice shows on the
// page.
#include <QtTest>

#include <QComboBox>

#include "support/dump_builder.h"
#include "support/keyboard_entry.h"
#include "views/flight_analysis_page.h"
#include "views/settings_page.h"
#include "views/simple_graph_widget.h"
#include "window_fixture.h"

using tavorin::LengthUnit;
using tavorin::MainWindow;
using namespace tavorin::test;

// Drives the units choice through a real main window in both directions: from the settings page
// out to the graph, the analysis text and the saved file, and from a saved file back to the page.
// Each test builds its own fixture, so no unit saved by one reaches the other.
class TestWindowUnitsSetting : public QObject {
    Q_OBJECT

private slots:
    void feet_chosen_on_the_page_reach_the_graph_and_the_figures()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.process_file(
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom()));
        QComboBox *box = window.settings_page->choice_box("units");
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentText(), QStringLiteral("m: metre"));
        QCOMPARE(window.graph_widget->units(), LengthUnit::Metres);
        // Saved explicitly because read_config() gives empty bytes for a file it cannot open, and
        // the check for an absent key would then pass without a file.
        window.save_config();
        QVERIFY(!fixture.read_config().contains("\"units\"")); // written only once chosen

        choose(*box, 1);
        QCOMPARE(box->currentText(), QStringLiteral("ft: fit (feet)"));
        QCOMPARE(window.graph_widget->units(), LengthUnit::Feet);
        QVERIFY2(window.analysis_page->plain_text().contains(QStringLiteral(" ft")),
                 qPrintable(window.analysis_page->plain_text()));
        // No save_config() call comes between the choice and this check, so choosing must itself
        // write the file.
        QVERIFY(fixture.read_config().contains("\"units\": \"ft\""));

        choose(*box, 0);
        QCOMPARE(window.graph_widget->units(), LengthUnit::Metres);
        // Going back to the default stores "m" rather than dropping the key.
        QVERIFY(fixture.read_config().contains("\"units\": \"m\""));
    }

    void a_unit_from_config_json_is_shown_on_the_page()
    {
        WindowFixture fixture;
        // Must precede open(), which constructs the window; the unit is checked straight
        // afterwards.
        fixture.write_config(R"({"units": "ft"})");
        MainWindow &window = fixture.open();
        QCOMPARE(window.graph_widget->units(), LengthUnit::Feet);
        QCOMPARE(window.settings_page->choice_box("units")->currentText(),
                 QStringLiteral("ft: fit (feet)"));
    }
};

QTEST_MAIN(TestWindowUnitsSetting)
#include "test_window_units_setting.moc"
