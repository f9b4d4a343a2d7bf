/*
 * Checks reading config.json into a SettingsMap, writing it back, and the typed readers that pick
 * single values out of it. Most tests write raw bytes into a temporary folder, load them over
 * five_key_defaults() and compare the map, the reported state or the bytes saved afterwards.
 * load_settings gives the map alone, while read_settings also gives the state and the file's
 * bytes, so tests that must tell one kind of failure from another use the latter. Tests that need
 * a FIFO or a full disk are built just for the systems that offer them.
 */
#include <QtTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "common/settings_map.h"
#include "support/file_bytes.h"
#ifdef Q_OS_LINUX
#include "support/fault_folder.h"
#endif
#include "support/settings_builders.h"
#include "support/settings_map_to_string.h"

using tavorin::SettingsFileState;
using tavorin::SettingsMap;
using namespace tavorin::test;

// QFETCH and addColumn carry values in a QVariant, which needs the enum declared as a metatype,
// outside any namespace and before its first use.
Q_DECLARE_METATYPE(SettingsFileState)

class TestSettingsMap : public QObject {
    Q_OBJECT

private slots:
    void missing_file_gives_defaults()
    {
        QTemporaryDir dir;
        const SettingsMap loaded =
            tavorin::load_settings(dir.filePath("config.json"), five_key_defaults());
        QCOMPARE(loaded, five_key_defaults());
        // Loading must not create the file; that is left to a save.
        QVERIFY(!QFile::exists(dir.filePath("config.json")));
    }

    void unusable_file_gives_defaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<SettingsFileState>("state");
        // Valid JSON whose top level is no object is unusable; text that does not parse is
        // unparsable. The two states must stay distinct.
        QTest::newRow("array") << QByteArray("[1, 2]") << SettingsFileState::unusable;
        QTest::newRow("number") << QByteArray("42") << SettingsFileState::unusable;
        QTest::newRow("text") << QByteArray("\"COM3\"") << SettingsFileState::unusable;
        QTest::newRow("broken") << QByteArray("{\"com_port\": \"COM3\",")
                                << SettingsFileState::unparsable;
        // A file of zero bytes exists but holds no JSON value, so it is unparsable.
        QTest::newRow("empty") << QByteArray("") << SettingsFileState::unparsable;
        // The raw string puts single backslashes on disk, and \P is not a JSON escape.
        QTest::newRow("invalid escape")
            << QByteArray(R"({"avrdude_path": "C:\Program Files\avrdude\avrdude.exe"})")
            << SettingsFileState::unparsable;
        QTest::newRow("8-bit and broken")
            << QByteArray("{\"kullanici\": \"G\xfcl\",") << SettingsFileState::unparsable;
        // Writing it back would recurse once per level: refused before it is parsed.
        QTest::newRow("nested 100000 deep")
            << "{\"x\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"
            << SettingsFileState::unparsable;
        // The outer object is level 1 and the 64 arrays make 65, one more than is accepted. The
        // text is otherwise valid JSON, so depth alone refuses it.
        QTest::newRow("nested 65 deep")
            << "{\"x\": " + QByteArray(64, '[') + QByteArray(64, ']') + "}"
            << SettingsFileState::unparsable;
    }
    void unusable_file_gives_defaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(SettingsFileState, state);
        QTemporaryDir dir;
        write_file(dir.filePath("config.json"), content);
        QCOMPARE(tavorin::load_settings(dir.filePath("config.json"), five_key_defaults()),
                 five_key_defaults());
        const tavorin::SettingsRead read =
            tavorin::read_settings(dir.filePath("config.json"), five_key_defaults());
        QCOMPARE(read.settings, five_key_defaults());
        QCOMPARE(read.state, state);
        // The bytes come back unchanged even when the settings could not be used.
        QCOMPARE(read.file_bytes, content);
    }

    // 64 levels load and are written back as they were; brackets inside texts are no levels.
    void nesting_up_to_the_limit_loads_and_saves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        // 63 arrays inside the outer object make exactly 64 levels.
        const QByteArray nested = QByteArray(63, '[') + QByteArray(63, ']');
        write_file(path, "{\"x\": " + nested + ", \"com_port\": \"[[[[\\\"{{{{\"}");
        const tavorin::SettingsRead read = tavorin::read_settings(path, five_key_defaults());
        QCOMPARE(read.state, SettingsFileState::loaded);
        // The file holds an escaped quote between the brackets; the text read back holds a bare
        // one.
        QCOMPARE(tavorin::setting_text(read.settings, "com_port", QString()),
                 QStringLiteral("[[[[\"{{{{"));
        // Saving walks the nested value too, so the deepest accepted file has to survive both
        // directions.
        QVERIFY(tavorin::save_settings(path, read.settings));
        QCOMPARE(tavorin::load_settings(path, five_key_defaults()), read.settings);
    }

#ifdef Q_OS_UNIX
    // What cannot be a settings file is not read: a FIFO (whose open would wait for a writer),
    // a folder, a file over 1 MiB. Saving replaces it with the settings file.
    void odd_file_at_the_path_is_unusable_and_replaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("over 1 MiB") << "large";
    }
    void odd_file_at_the_path_is_unusable_and_replaced()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        // The large file is 1,048,576 letters plus 9 bytes of JSON around them, so it is 9 bytes
        // over 1 MiB. It is a valid object, which leaves its size as the sole reason to refuse it.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            write_file(path, "{\"x\": \"" + QByteArray(1 << 20, 'a') + "\"}");

        const tavorin::SettingsRead read = tavorin::read_settings(path, five_key_defaults());
        QCOMPARE(read.state, SettingsFileState::unusable);
        QCOMPARE(read.settings, five_key_defaults());
        // Unlike an array or broken text, whose bytes are handed back, a refused file yields none.
        QVERIFY(read.file_bytes.isEmpty());

        SettingsMap changed = five_key_defaults();
        changed["com_port"] = "/dev/ttyUSB0";
        QVERIFY(tavorin::save_settings(path, changed));
        // Writing into the FIFO would leave a FIFO here; a regular file shows that it was
        // replaced.
        QVERIFY(QFileInfo(path).isFile());
        // Equality also shows that the large file's key x was not carried over.
        QCOMPARE(tavorin::load_settings(path, five_key_defaults()), changed);
    }
#endif

    // Valid UTF-8 is taken as it is; anything else is 8-bit text. The system's encoding here is
    // UTF-8, which cannot decode such bytes, so they are read as Latin-1.
    void eight_bit_text_is_decoded_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        // The literal is split because a hex escape takes in every hex digit after it: the e of
        // "en" would join \x9f. The C after \xb0 is split off for the same reason.
        QTest::newRow("utf-8") << QByteArray("G\xc3\xbcl \xc5\x9f"
                                             "en")
                               << QString("Gül şen");
        QTest::newRow("8-bit") << QByteArray("G\xfcl") << QString("Gül");
        QTest::newRow("8-bit signs") << QByteArray("\xff\xfe \xb0"
                                                   "C")
                                     << QString("ÿþ °C");
        // One stray byte turns the whole file to Latin-1, not just that byte: C3 BC, a valid pair
        // for ü, becomes the two characters Ã¼, and FC becomes ü.
        QTest::newRow("utf-8 with one stray byte") << QByteArray("\xc3\xbc\xfc") << QString("Ã¼ü");
    }
    void eight_bit_text_is_decoded()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QTemporaryDir dir;
        write_file(dir.filePath("config.json"),
                   "{\"flight_frequency\": 100, \"kullanici\": \"" + value + "\"}");
        const tavorin::SettingsRead read =
            tavorin::read_settings(dir.filePath("config.json"), five_key_defaults());
        QCOMPARE(read.state, SettingsFileState::loaded);
        QCOMPARE(tavorin::setting_text(read.settings, "kullanici", QString()), text);
        // The fallback is 200, so 100 can only have come from the file.
        QCOMPARE(tavorin::setting_number(read.settings, "flight_frequency", 200.0), 100.0);
    }

    void round_trip_keeps_order_unknown_keys_and_escapes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        // zeta stands before alpha, and b before a, so any sorting by name would show. com_port is
        // a number to show that loading keeps a value's type as found.
        write_file(path, "{\"zeta\": [1, {\"b\": 2, \"a\": 1}], \"flight_frequency\": 100,\n"
                         " \"alpha\": \"Paraşüt ✓\", \"com_port\": 7}");

        const SettingsMap loaded = tavorin::load_settings(path, five_key_defaults());
        QVERIFY(tavorin::save_settings(path, loaded));

        const QByteArray expected = "{\n"
                                    "  \"com_port\": 7,\n"
                                    "  \"flight_frequency\": 100,\n"
                                    "  \"last_dump_file\": \"/data/eeprom_dump.bin\",\n"
                                    "  \"avrdude_path\": \"\",\n"
                                    "  \"avrdude_conf\": \"\",\n"
                                    "  \"zeta\": [\n"
                                    "    1,\n"
                                    "    {\n"
                                    "      \"b\": 2,\n"
                                    "      \"a\": 1\n"
                                    "    }\n"
                                    "  ],\n"
                                    "  \"alpha\": \"Para\\u015f\\u00fct \\u2713\"\n"
                                    "}";
        QCOMPARE(read_file(path), expected);
        QCOMPARE(tavorin::load_settings(path, five_key_defaults()), loaded);
    }

    void save_into_missing_folder_fails_and_leaves_nothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/config.json");
        // The settings are sound, so the missing folder is what makes the save fail.
        QVERIFY(!tavorin::save_settings(path, five_key_defaults()));
        QVERIFY(!QFile::exists(path));
    }

#ifdef Q_OS_LINUX
    // config.json saved onto a disk that is full, for real: the save says it failed and the
    // settings saved before are there as they were.
    void save_onto_a_full_disk_keeps_the_earlier_settings()
    {
        tavorin::test::FaultFolder disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.mount_failure()));
        const QString path = disk.file_path("config.json");
        // This save has to come before the disk is filled, or there would be no earlier file to
        // protect.
        QVERIFY(tavorin::save_settings(path, five_key_defaults()));
        const QByteArray earlier = read_file(path);
        // A returned text means the disk could not be filled; the test is then skipped, as the
        // save below might succeed.
        if (const std::optional<QString> fault = disk.fill_to_enospc())
            QSKIP(qPrintable(*fault));

        SettingsMap changed = five_key_defaults();
        changed["com_port"] = "/dev/ttyUSB0";
        QVERIFY(!tavorin::save_settings(path, changed));
        QCOMPARE(read_file(path), earlier);
        // Loaded over an empty map, so every key must come from the file. With the five defaults a
        // lost or damaged file would pass as well.
        QCOMPARE(tavorin::load_settings(path, SettingsMap()), five_key_defaults());
    }
#endif

    void typed_readers_fall_back_on_other_types_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("port");
        QTest::addColumn<double>("frequency");
        QTest::newRow("as written")
            << QByteArray(R"({"com_port": "COM3", "flight_frequency": 50})") << "COM3" << 50.0;
        QTest::newRow("fractional rate")
            << QByteArray(R"({"flight_frequency": 12.5})") << "" << 12.5;
        // A number is not turned into the text "3", nor a word into a number; each reader returns
        // its fallback instead.
        QTest::newRow("wrong types")
            << QByteArray(R"({"com_port": 3, "flight_frequency": "fast"})") << "" << 200.0;
        // true must not count as 1, nor null as a text.
        QTest::newRow("null and bool")
            << QByteArray(R"({"com_port": null, "flight_frequency": true})") << "" << 200.0;
    }
    void typed_readers_fall_back_on_other_types()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, port);
        QFETCH(double, frequency);
        QTemporaryDir dir;
        write_file(dir.filePath("config.json"), json);
        // Loading leaves wrong types in the map; the fallback is chosen when a value is read.
        const SettingsMap loaded =
            tavorin::load_settings(dir.filePath("config.json"), five_key_defaults());
        QCOMPARE(tavorin::setting_text(loaded, "com_port", QString()), port);
        QCOMPARE(tavorin::setting_number(loaded, "flight_frequency", 200.0), frequency);
    }
};

// Runs the tests without creating an application object. The moc include has to stay below the
// class, whose full definition it needs.
QTEST_APPLESS_MAIN(TestSettingsMap)
#include "test_settings_map.moc"
