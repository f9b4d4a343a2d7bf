// The programmer chosen on the settings page, as a user would: the choice and its baud are
// saved at once, reach the next read's command, and a default config.json keeps its keys.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "device/hardware_manager.h"
#include "support/keyboard_entry.h"
#include "support/settings_builders.h"
#include "views/settings_page.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using tavorin::SettingsMap;
using tavorin::SettingsPage;
using namespace tavorin::test;

namespace {

// The texts are compared letter for letter, and the two choices stand in this order in the box:
// index 0 is jtag2updi, index 1 serialupdi.
const QString JTAG2UPDI_CHOICE =
    QStringLiteral("jtag2updi: jtag2updi yazılımı yüklenmiş bir Arduino (Nano/Uno) gerekir");
const QString SERIALUPDI_CHOICE = QStringLiteral(
    "serialupdi: USB-seri adaptör; TX yaklaşık 4,7 kΩ dirençle, RX doğrudan UPDI hattına");

// The programmer's items of the window's next read command.
QStringList programmer_items(const MainWindow &window)
{
    const auto [command, error] = window.hw_manager->get_dump_command("/dev/ttyUSB0", "d.bin");
    // An error comes back as the only item of the list, so a failing comparison prints the reason
    // instead of a bare mismatch.
    if (!command)
        return {error.value_or(QStringLiteral("<no command>"))};
    // Cuts from "-c" up to, but not including, "-P". A command holding -c serialupdi -b 57600 -P
    // /dev/ttyUSB0 gives the first four items, so a baud shows up here as long as it stands
    // between the two.
    const qsizetype from = command->indexOf(QStringLiteral("-c"));
    const qsizetype to = command->indexOf(QStringLiteral("-P"));
    return command->mid(from, to - from);
}

} // namespace

// Follows a setting through its three places: the widgets of the settings page, config.json on
// disk and the command built for the next read. The tests act on the page as a user would and then
// compare the other two, without reopening the window, so a change has to be saved and take effect
// at once. Refused or unchanged input must leave both the file and the window's config as they
// were.
class TestWindowProgrammerSetting : public QObject {
    Q_OBJECT

private slots:

    void the_choice_is_offered_with_what_each_needs()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        QComboBox *box = window.settings_page->choice_box("programmer");
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), JTAG2UPDI_CHOICE);
        QCOMPARE(box->itemText(1), SERIALUPDI_CHOICE);
        QCOMPARE(box->currentText(), JTAG2UPDI_CHOICE);
        // With no baud set the field is empty and the default appears only as placeholder text, so
        // it is not mistaken for a stored value.
        QCOMPARE(window.settings_page->value("serialupdi_baud"), QString());
        QCOMPARE(window.settings_page->line_edit("serialupdi_baud")->placeholderText(),
                 QStringLiteral("Boş: avrdude'un varsayılanı (115200)"));
    }

    void choosing_serialupdi_reaches_the_read()
    {
        // Building the read command depends on the installed tool and its configuration; without
        // them programmer_items() would return an error in place of the items.
        if (!QFile::exists("/etc/avrdude.conf") || !QFile::exists("/usr/bin/avrdude"))
            QSKIP("needs avrdude and /etc/avrdude.conf for the read command");
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.show();
        SettingsPage &page = *window.settings_page;
        window.tab_widget->setCurrentWidget(&page);
        QCOMPARE(programmer_items(window), (QStringList{"-c", "jtag2updi"}));

        choose(*page.choice_box("programmer"), 1);
        // dump() gives the value as JSON text, so a string carries its quotes. The baud further
        // down is expected as 57600 without quotes, which shows that it is stored as a number.
        QCOMPARE(
            QString::fromStdString(parsed_settings(fixture.read_config())["programmer"].dump()),
            QStringLiteral("\"serialupdi\""));
        QCOMPARE(programmer_items(window), (QStringList{"-c", "serialupdi"}));

        type_into(page, "serialupdi_baud", "57600");
        QCOMPARE(QString::fromStdString(
                     parsed_settings(fixture.read_config())["serialupdi_baud"].dump()),
                 QStringLiteral("57600"));
        // The baud adds "-b" and its value after the programmer; with the field emptied again both
        // must go, not leave an empty argument.
        QCOMPARE(programmer_items(window), (QStringList{"-c", "serialupdi", "-b", "57600"}));

        // An emptied baud goes back to avrdude's own.
        type_into(page, "serialupdi_baud", "");
        QCOMPARE(programmer_items(window), (QStringList{"-c", "serialupdi"}));

        choose(*page.choice_box("programmer"), 0);
        QCOMPARE(programmer_items(window), (QStringList{"-c", "jtag2updi"}));
        QCOMPARE(
            QString::fromStdString(parsed_settings(fixture.read_config())["programmer"].dump()),
            QStringLiteral("\"jtag2updi\""));
    }

    // Choosing again what is shown is no change: config.json is not even created.
    void the_shown_choice_chosen_again_writes_nothing()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        QComboBox *box = window.settings_page->choice_box("programmer");
        QVERIFY(box);
        // A combo box emits activated when the user picks an item, even the one already shown,
        // whereas currentIndexChanged would stay silent. Emitting it with the current index
        // repeats exactly that case.
        emit box->activated(box->currentIndex());
        QVERIFY(!QFile::exists(fixture.config_path()));
        QVERIFY(!window.config.contains("programmer"));
    }

    void a_bad_baud_is_refused_in_place_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        // Two kinds of refusal: text that is no whole number, and a whole number outside 1 to
        // 10000000. So "9600,5" gets the first hint, while 0 and 20000000 get the second.
        const QString not_whole = "Hız tam sayı olmalı (örnek: 115200); kaydedilmedi.";
        const QString out_of_range = "Hız 1 ile 10000000 arasında olmalı; kaydedilmedi.";
        QTest::newRow("a word") << "hizli" << not_whole;
        QTest::newRow("a fraction") << "9600,5" << not_whole;
        QTest::newRow("zero") << "0" << out_of_range;
        QTest::newRow("too high") << "20000000" << out_of_range;
    }
    void a_bad_baud_is_refused_in_place()
    {
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.show();
        SettingsPage &page = *window.settings_page;
        window.tab_widget->setCurrentWidget(&page);
        type_into(page, "serialupdi_baud", typed);
        QCOMPARE(page.hint_label("serialupdi_baud")->text(), hint);
        // isVisible() is true only when the window and the parents are shown too, which is why the
        // window is shown and the tab switched first.
        QVERIFY(page.hint_label("serialupdi_baud")->isVisible());
        // The refused text stays in the field for the user to correct, while neither the file nor
        // the window's config takes it.
        QCOMPARE(page.value("serialupdi_baud"), typed);
        QVERIFY(!QFile::exists(fixture.config_path()));
        QVERIFY(!window.config.contains("serialupdi_baud"));
    }

    // A hand-written choice and baud are shown as the file has them.
    void the_page_shows_the_files_choice()
    {
        WindowFixture fixture;
        // Written before the window opens, so these are the values it starts with. The file holds
        // the short name, yet the page's value is the full item text, and the number 230400 is
        // shown as plain digits.
        fixture.write_config(R"({"programmer": "serialupdi", "serialupdi_baud": 230400})");
        MainWindow &window = fixture.open();
        QCOMPARE(window.settings_page->value("programmer"), SERIALUPDI_CHOICE);
        QCOMPARE(window.settings_page->value("serialupdi_baud"), QStringLiteral("230400"));
    }
};

QTEST_MAIN(TestWindowProgrammerSetting)
#include "test_window_programmer_setting.moc"
