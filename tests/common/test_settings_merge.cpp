// Saving over a config.json that was edited by hand after the program read it.
#include <QtTest>

#include "common/settings_merge.h"
#include "support/file_bytes.h"
#include "support/settings_builders.h"
#include "support/settings_map_to_string.h"

using tavorin::SettingsMap;
using namespace tavorin::test;

class TestSettingsMerge : public QObject {
    Q_OBJECT

private slots:
    // The program reads the file, the user edits it by hand, the program changes another key
    // and saves: both edits are in the file.
    void a_hand_edit_between_load_and_save_survives()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, R"({"com_port": "COM3", "flight_frequency": 200, "team": "Gök"})");
        const SettingsMap baseline = tavorin::load_settings(path, five_key_defaults());
        SettingsMap settings = baseline;

        write_file(path, R"({"com_port": "COM3", "flight_frequency": 2, "team": "Kartal",)"
                         R"( "added_by_hand": true})");
        settings["com_port"] = "COM7";

        const tavorin::MergedSettingsSave save =
            tavorin::save_settings_merged(path, five_key_defaults(), baseline, settings);
        QVERIFY(save.saved);
        const SettingsMap written = parsed_settings(read_file(path));
        QCOMPARE(written["com_port"], SettingsMap("COM7"));    // the program's change wins
        QCOMPARE(written["flight_frequency"], SettingsMap(2)); // the hand edit stays
        QCOMPARE(written["team"], SettingsMap("Kartal"));
        QCOMPARE(written["added_by_hand"], SettingsMap(true));
        QCOMPARE(save.settings, written);
        // Known keys in their order, then the file's own ones.
        QStringList keys;
        for (auto member = written.begin(); member != written.end(); ++member)
            keys << QString::fromStdString(member.key());
        QCOMPARE(keys, QStringList({"com_port", "flight_frequency", "last_dump_file",
                                    "avrdude_path", "avrdude_conf", "team", "added_by_hand"}));
    }

    // The same key changed on both sides: the program's value wins.
    void a_key_the_program_changed_wins_over_the_hand_edit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, R"({"flight_frequency": 200})");
        const SettingsMap baseline = tavorin::load_settings(path, five_key_defaults());
        SettingsMap settings = baseline;
        write_file(path, R"({"flight_frequency": 2})");
        settings["flight_frequency"] = 50;

        QVERIFY(tavorin::save_settings_merged(path, five_key_defaults(), baseline, settings).saved);
        QCOMPARE(parsed_settings(read_file(path))["flight_frequency"], SettingsMap(50));
    }

    // A key the user removed by hand, and the program did not touch, stays removed.
    void a_key_removed_by_hand_stays_removed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, R"({"flight_frequency": 200, "old_key": 1})");
        const SettingsMap baseline = tavorin::load_settings(path, five_key_defaults());
        write_file(path, R"({"flight_frequency": 200})");

        QVERIFY(tavorin::save_settings_merged(path, five_key_defaults(), baseline, baseline).saved);
        QVERIFY(!parsed_settings(read_file(path)).contains("old_key"));
    }

    // With nothing changed and no file, the file is today's: the known keys with their
    // defaults, and a setting that was never set is not written.
    void an_unchanged_first_save_writes_the_defaults_alone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        const SettingsMap baseline = tavorin::load_settings(path, five_key_defaults());
        SettingsMap settings = baseline;
        QVERIFY(tavorin::save_settings_merged(path, five_key_defaults(), baseline, settings).saved);
        QCOMPARE(read_file(path),
                 QByteArray(tavorin::settings_to_text(five_key_defaults()).c_str()));

        settings["read_timeout_s"] = 45;
        QVERIFY(tavorin::save_settings_merged(path, five_key_defaults(), baseline, settings).saved);
        SettingsMap expected = five_key_defaults();
        expected["read_timeout_s"] = 45;
        QCOMPARE(read_file(path), QByteArray(tavorin::settings_to_text(expected).c_str()));
    }

    // A half-written hand edit is kept beside the file before the program's map is written.
    void a_file_that_no_longer_parses_is_kept_before_the_save()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, R"({"flight_frequency": 200})");
        const SettingsMap baseline = tavorin::load_settings(path, five_key_defaults());
        const QByteArray broken = R"({"flight_frequency": 2,)";
        write_file(path, broken);

        QVERIFY(tavorin::save_settings_merged(path, five_key_defaults(), baseline, baseline).saved);
        QCOMPARE(read_file(path + ".bad"), broken);
        QCOMPARE(parsed_settings(read_file(path)), baseline);
    }

    void a_failed_save_says_so()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/config.json");
        const SettingsMap baseline = five_key_defaults();
        SettingsMap settings = baseline;
        settings["com_port"] = "COM4";
        QVERIFY(
            !tavorin::save_settings_merged(path, five_key_defaults(), baseline, settings).saved);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestSettingsMerge)
#include "test_settings_merge.moc"
