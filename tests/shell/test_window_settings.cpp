// The settings page driven as a user would: typed values saved at once, bad ones refused in
// place, the tool status following a new avrdude, and hand edits of config.json kept.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "device/avrdude_probe.h"
#include "support/keyboard_entry.h"
#include "support/settings_builders.h"
#include "views/settings_page.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using tavorin::SettingsMap;
using tavorin::SettingsPage;
using namespace tavorin::test;

namespace {

constexpr int PROBE_TIMEOUT_MS = 15000;

// Keeps the map's own iteration order. QStringList equality depends on order, so comparing the
// result with an expected list checks the order of the saved members as well as their names.
QStringList keys_of(const SettingsMap &map)
{
    QStringList keys;
    for (auto member = map.begin(); member != map.end(); ++member)
        keys << QString::fromStdString(member.key());
    return keys;
}

// The exact members, in file order, that the first save writes when no config.json existed.
// read_timeout_s is left out on purpose: the test adds it only for the row that changes it.
const QStringList TODAYS_KEYS{"com_port", "flight_frequency", "last_dump_file", "avrdude_path",
                              "avrdude_conf"};

// An executable shell script in the fixture's folder.
QString write_script(WindowFixture &fixture, const QString &name, const QByteArray &body)
{
    // The body goes into the script as it stands, so quoting inside it is the caller's job.
    const QString path = fixture.write_file(name, "#!/bin/sh\n" + body + "\n");
    // Without the owner's execute bit the window could find the file but not start it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A config.json whose avrdude.conf is a file of the fixture, so the system's need not exist.
QString with_conf(WindowFixture &fixture)
{
    // Call this before fixture.open(), so that the window starts with this setting. The path is
    // pasted into the JSON unescaped, so it must hold no quote or backslash.
    const QString conf = fixture.write_file("avrdude.conf", "# test\n");
    fixture.write_config(QStringLiteral("{\"avrdude_conf\": \"%1\"}").arg(conf).toUtf8());
    return conf;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without the ending, which then runs once per row and fetches its
// columns with QFETCH.
class TestWindowSettings : public QObject {
    Q_OBJECT

private slots:
    void the_page_follows_the_logbook_and_shows_the_settings()
    {
        WindowFixture fixture;
        // Only the rate is set, so the 2 below must come from the file, while the 30 seconds and
        // the empty avrdude path are what the page shows for settings that are absent.
        fixture.write_config(R"({"flight_frequency": 2})");
        MainWindow &window = fixture.open();
        QVERIFY(window.settings_page);
        const int index = window.tab_widget->indexOf(window.settings_page);
        QCOMPARE(window.tab_widget->tabText(index), QStringLiteral("Ayarlar"));
        QCOMPARE(window.tab_widget->tabText(index - 1), QStringLiteral("Uçuş Defteri"));
        // Together with the check before it, this pins the page as the last tab, directly after
        // the logbook.
        QCOMPARE(index, window.tab_widget->count() - 1);

        SettingsPage &page = *window.settings_page;
        QCOMPARE(page.value("flight_frequency"), QStringLiteral("2"));
        QCOMPARE(page.value("read_timeout_s"), QStringLiteral("30"));
        QCOMPARE(page.value("avrdude_path"), QString());
        QCOMPARE(page.button("avrdude_path")->text(), QStringLiteral("Gözat…"));
        QCOMPARE(page.button("avrdude_conf")->text(), QStringLiteral("Gözat…"));
        QCOMPARE(page.value("data_folder"), QDir::toNativeSeparators(fixture.data_dir()));
        QVERIFY(page.line_edit("data_folder")->isReadOnly());

        QCOMPARE(page.button("data_folder")->text(), QStringLiteral("Klasörü aç"));
        page.button("data_folder")->click();
        // The fixture's dialogs record the folder they were asked to open, so the click can be
        // checked here.
        QCOMPARE(fixture.dialogs.opened_folders, QStringList{fixture.data_dir()});
    }

    void a_typed_value_is_saved_at_once_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        // Holds the JSON text of the saved value, not just its meaning: 50 saved as a string would
        // dump with quotes and fail the row.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rate") << "flight_frequency"
                              << "50"
                              << "50"
                              << "50";
        // Covers two clean-ups at once: the surrounding spaces are dropped and the decimal comma
        // becomes a point, so " 12,5 " is saved as the number 12.5 and the field is rewritten to
        // match.
        QTest::newRow("rate with a comma") << "flight_frequency"
                                           << " 12,5 "
                                           << "12.5"
                                           << "12.5";
        QTest::newRow("time-out") << "read_timeout_s"
                                  << "45"
                                  << "45"
                                  << "45";
    }
    void a_typed_value_is_saved_at_once()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, json);
        QFETCH(QString, shown);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        // Opening the window must not create the file, so whatever is read below was written by
        // the typed edit.
        QVERIFY(!QFile::exists(fixture.config_path()));
        type_into(*window.settings_page, key, typed);

        // Read with no wait in between, so the save has to be finished by the time type_into
        // returns.
        const SettingsMap written = parsed_settings(fixture.read_config());
        // Stops before the lookups by key if the file is not a JSON object, and prints its raw
        // text.
        QVERIFY2(written.is_object(), fixture.read_config().constData());
        QCOMPARE(QString::fromStdString(written[key.toStdString()].dump()), json);
        QCOMPARE(window.config[key.toStdString()], written[key.toStdString()]);
        QCOMPARE(window.settings_page->value(key), shown);
        QVERIFY(window.settings_page->hint_label(key)->isHidden());
        // A new setting is written only once it is changed.
        QStringList expected_keys = TODAYS_KEYS;
        // The time-out is expected after the five usual keys. A rate row adds nothing, because
        // flight_frequency is already among them.
        if (key == "read_timeout_s")
            expected_keys << key;
        QCOMPARE(keys_of(written), expected_keys);
    }

    void a_bad_value_is_refused_in_place_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        // Shared by every entry that is not a plain finite number: a word, a number with a unit,
        // "inf" and an empty field. Numbers that parse but are not positive get the other message.
        const QString not_a_rate = "Örnekleme hızı bir sayı olmalı (örnek: 200); kaydedilmedi.";
        const QString rate_too_small = "Örnekleme hızı 0'dan büyük olmalı; kaydedilmedi.";
        QTest::newRow("rate 0") << "flight_frequency"
                                << "0" << rate_too_small;
        QTest::newRow("rate below 0") << "flight_frequency"
                                      << "-3" << rate_too_small;
        QTest::newRow("rate a word") << "flight_frequency"
                                     << "hizli" << not_a_rate;
        QTest::newRow("rate with a unit") << "flight_frequency"
                                          << "200 Hz" << not_a_rate;
        QTest::newRow("rate infinite") << "flight_frequency"
                                       << "inf" << not_a_rate;
        QTest::newRow("rate empty") << "flight_frequency"
                                    << "" << not_a_rate;
        // 0 and 86401 lie just outside the two ends of the allowed range of 1 to 86400 seconds, so
        // an off-by-one at either end shows up.
        QTest::newRow("time-out 0")
            << "read_timeout_s"
            << "0"
            << "Zaman aşımı 1 ile 86400 saniye arasında olmalı; kaydedilmedi.";
        QTest::newRow("time-out past a day")
            << "read_timeout_s"
            << "86401"
            << "Zaman aşımı 1 ile 86400 saniye arasında olmalı; kaydedilmedi.";
        // Unlike the rate, which accepts 12.5, the time-out must be whole, and it has a message of
        // its own for that.
        QTest::newRow("time-out not whole")
            << "read_timeout_s"
            << "2.5"
            << "Zaman aşımı tam sayı saniye olmalı (örnek: 30); kaydedilmedi.";
        QTest::newRow("avrdude missing") << "avrdude_path"
                                         << "/yok/avrdude"
                                         << "Dosya bulunamadı: /yok/avrdude; kaydedilmedi.";
        QTest::newRow("conf missing") << "avrdude_conf"
                                      << "/yok/avrdude.conf"
                                      << "Dosya bulunamadı: /yok/avrdude.conf; kaydedilmedi.";
        // The path exists but is a folder, so it needs a different message from the missing files
        // above.
        QTest::newRow("conf a folder") << "avrdude_conf"
                                       << "/tmp"
                                       << "Bu bir dosya değil: /tmp; kaydedilmedi.";
    }
    void a_bad_value_is_refused_in_place()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        // isVisible() is true only when the widget and all its parents are shown, so the hint
        // check needs the window open and this page as the current tab.
        window.show();
        SettingsPage &page = *window.settings_page;
        window.tab_widget->setCurrentWidget(&page);
        // A copy taken before the edit, to prove that a refused value does not reach the settings
        // in memory either.
        const SettingsMap before = window.config;
        type_into(page, key, typed);

        QCOMPARE(page.hint_label(key)->text(), hint);
        QVERIFY(page.hint_label(key)->isVisible());
        // The refusal is also kept as a dynamic property on the field. A property that was never
        // set reads as false, so the later check passes whether it is reset or removed.
        QVERIFY(page.line_edit(key)->property("refused").toBool());
        QCOMPARE(page.value(key), typed); // left as typed, for the user to mend
        QCOMPARE(window.config, before);
        QVERIFY(!QFile::exists(fixture.config_path())); // nothing saved

        // A good value then clears the hint and is saved.
        const QString good = key.startsWith("avrdude") ? QString() : QStringLiteral("7");
        type_into(page, key, good);
        QVERIFY(page.hint_label(key)->isHidden());
        QVERIFY(!page.line_edit(key)->property("refused").toBool());
        if (!good.isEmpty())
            QCOMPARE(parsed_settings(fixture.read_config())[key.toStdString()], SettingsMap(7));
    }

    // A new avrdude chosen with "Gözat…": saved, the tool status line ("Sürücü: ...") follows
    // without a restart, and the row says the program runs and which version it is.
    void the_tool_status_follows_a_chosen_avrdude()
    {
        WindowFixture fixture;
        with_conf(fixture);
        // The version line comes second and on stderr, so the probe has to look there and past the
        // usage line to report 7.1.
        const QString tool = write_script(
            fixture, "avrdude-deneme",
            "echo 'Usage: avrdude [options]' >&2\n"
            "echo 'avrdude version 7.1, URL: <https://github.com/avrdudes/avrdude>' >&2");
        MainWindow &window = fixture.open();
        SettingsPage &page = *window.settings_page;
        QVERIFY(!window.backend_lbl->text().contains("avrdude-deneme"));

        // The answer must be queued before the click, because the dialog is asked while click()
        // runs.
        fixture.dialogs.answer_next(tool);
        page.button("avrdude_path")->click();
        QCOMPARE(fixture.dialogs.questions.last().title, QStringLiteral("avrdude programı"));
        // Checked without waiting: the status line depends on the files being found, not on the
        // program's answer, which is polled for below.
        QCOMPARE(window.backend_lbl->text(), QStringLiteral("Sürücü: avrdude-deneme (Hazır)"));
        QCOMPARE(page.value("avrdude_path"), tool);
        QCOMPARE(parsed_settings(fixture.read_config())["avrdude_path"],
                 SettingsMap(tool.toStdString()));
        QTRY_COMPARE_WITH_TIMEOUT(page.status_label("avrdude_path")->text(),
                                  "Bulundu ve çalışıyor: " + tool + " (avrdude 7.1)",
                                  PROBE_TIMEOUT_MS);
        QVERIFY(page.status_label("avrdude_conf")->text().startsWith("Bulundu ve okunabiliyor: "));

        // The conf deleted meanwhile: the next edit of the row finds it gone.
        QVERIFY(QFile::remove(QDir(fixture.root_path()).filePath("avrdude.conf")));
        // The same path again: even an edit that leaves the value unchanged must look for the
        // files anew.
        type_into(page, "avrdude_path", tool);
        // The outcome depends on the machine. With no system-wide avrdude.conf the driver files
        // count as missing; with one, the row must name that file and no longer the fixture's.
        if (!QFile::exists("/etc/avrdude.conf") && !QFile::exists("/usr/local/etc/avrdude.conf")) {
            QCOMPARE(window.backend_lbl->text(), QStringLiteral("Hata: Sürücü dosyaları eksik!"));
            QVERIFY(page.status_label("avrdude_conf")->text().startsWith("Bulunamadı: "));
        } else { // the system's is found after the setting's
            QVERIFY(page.status_label("avrdude_conf")->text().contains("avrdude.conf"));
            QVERIFY(!page.status_label("avrdude_conf")->text().contains(fixture.root_path()));
        }
    }

    // avrdude is run when the page is looked at, not at every start, and once per program.
    void the_found_avrdude_runs_when_the_page_is_shown()
    {
        WindowFixture fixture;
        with_conf(fixture);
        const QString runs = QDir(fixture.root_path()).filePath("runs");
        // Each start appends one line to the runs file, so its content counts the starts. The
        // version goes to stdout here, unlike in the test above, so both streams must be
        // understood.
        const QString tool =
            write_script(fixture, "avrdude",
                         "echo x >> '" + runs.toUtf8() + "'\necho 'avrdude version 7.1, URL: <x>'");
        fixture.write_config(QStringLiteral("{\"avrdude_path\": \"%1\"}").arg(tool).toUtf8());
        MainWindow &window = fixture.open();
        // Gives a program wrongly started at opening time to leave its mark before the check that
        // it did not run.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(runs));
        QCOMPARE(window.settings_page->status_label("avrdude_path")->text(),
                 "Bulundu, deneniyor: " + tool);

        window.tab_widget->setCurrentWidget(window.settings_page);
        QTRY_COMPARE_WITH_TIMEOUT(window.settings_page->status_label("avrdude_path")->text(),
                                  "Bulundu ve çalışıyor: " + tool + " (avrdude 7.1)",
                                  PROBE_TIMEOUT_MS);
        // Leaving the page and coming back shows it a second time. The file must still hold the
        // single "x" line from the first showing.
        window.tab_widget->setCurrentIndex(0);
        window.tab_widget->setCurrentWidget(window.settings_page);
        QTest::qWait(300);
        QFile file(runs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("x\n"));
    }

    // A program that does not answer as avrdude, or not at all: the row says so, and the
    // window never waits for it.
    void a_program_that_is_not_avrdude_is_told_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another program")
            << QByteArray("echo merhaba") << "avrdude gibi yanıt vermedi";
        // exec replaces the shell with sleep, so stopping the process ends the sleep itself and
        // leaves no child behind. Its 60 seconds outlast the test's own limit, so the row passes
        // only if the probe gives up by itself.
        QTest::newRow("hangs") << QByteArray("exec sleep 60") << "3 saniyede yanıt vermedi";
    }
    void a_program_that_is_not_avrdude_is_told()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        WindowFixture fixture;
        with_conf(fixture);
        const QString tool = write_script(fixture, "avrdude", body);
        MainWindow &window = fixture.open();
        SettingsPage &page = *window.settings_page;
        type_into(page, "avrdude_path", tool);
        // The edit has returned while the program still runs.
        QCOMPARE(page.status_label("avrdude_path")->text(), "Bulundu, deneniyor: " + tool);
        QVERIFY(window.avrdude_probe->is_running());
        QTRY_COMPARE_WITH_TIMEOUT(page.status_label("avrdude_path")->text(),
                                  "Bulundu ama çalışmıyor: " + tool + " (" + reason + ")",
                                  PROBE_TIMEOUT_MS);
        // Once the verdict is shown the probe must be idle again, also for the program that never
        // answered.
        QVERIFY(!window.avrdude_probe->is_running());
    }

    // config.json edited by hand while the window runs: a save keeps the edit, the window's
    // own change wins for its key, and closing does not undo the edit either.
    void a_hand_edit_while_the_window_runs_is_kept()
    {
        WindowFixture fixture;
        fixture.write_config(R"({"flight_frequency": 200, "takım": "Gök"})");
        MainWindow &window = fixture.open();
        // Changes the file behind the window, which was opened with a rate of 200 and "Gök". The
        // save below must take 2, "Kartal" and the new el_ile from the file and add only the typed
        // 45.
        fixture.write_config(R"({"flight_frequency": 2, "takım": "Kartal", "el_ile": 1})");

        type_into(*window.settings_page, "read_timeout_s", "45");
        SettingsMap written = parsed_settings(fixture.read_config());
        QCOMPARE(written["flight_frequency"], SettingsMap(2));
        QCOMPARE(written["takım"], SettingsMap("Kartal"));
        QCOMPARE(written["el_ile"], SettingsMap(1));
        QCOMPARE(written["read_timeout_s"], SettingsMap(45));
        // The page shows the file's rate now.
        QCOMPARE(window.settings_page->value("flight_frequency"), QStringLiteral("2"));

        // A second hand edit, which also removes keys. Closing must neither put back the rate of 2
        // that the page last showed nor bring back the removed "takım".
        fixture.write_config(R"({"flight_frequency": 5, "read_timeout_s": 45})");
        window.close();
        written = parsed_settings(fixture.read_config());
        QCOMPARE(written["flight_frequency"], SettingsMap(5));
        QVERIFY(!written.contains("takım"));
    }
};

// Generates main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestWindowSettings)
#include "test_window_settings.moc"
