/*
 * Checks how load_settings_keeping_broken treats a config.json that parses, is absent or cannot be
 * parsed. Each test prepares its files in a fresh temporary folder, loads once, then compares the
 * returned settings and notice, and the bytes left on disk, with what it expects. Qt Test runs a
 * test once per row of the _data() slot that shares its name, so the two names must change
 * together.
 */
#include <QtTest>

#include "common/broken_settings.h"
#include "support/file_bytes.h"
#include "support/settings_map_to_string.h"

using tavorin::SettingsMap;
using namespace tavorin::test;

namespace {

// 200 differs from the 100 and 50 in the test files, so the frequency alone tells whether a value
// came from a file or from here.
SettingsMap defaults()
{
    SettingsMap map;
    map["com_port"] = "";
    map["flight_frequency"] = 200;
    return map;
}

// arg() fills both %1 places with the one path, so the second reads as that path followed by .bad.
QString kept_notice(const QString &path)
{
    return QString(">>> UYARI: Ayar dosyası %1 çözümlenemedi; %1.bad olarak saklandı, "
                   "varsayılan ayarlar kullanılıyor.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

class TestBrokenSettings : public QObject {
    Q_OBJECT

private slots:
    void unparsable_file_is_kept_beside_itself_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("older_copy"); // empty: none
        // On disk the path holds \P, which is no JSON escape. The byte 0xFC is not valid UTF-8
        // here, so a copy made through UTF-8 decoded text would not match.
        QTest::newRow("windows path as typed")
            << QByteArray("{\"avrdude_path\": \"C:\\Program Files\\avrdude\\avrdude.exe\",\n"
                          " \"flight_frequency\": 100, \"kullanici\": \"G\xfcl\"}")
            << QByteArray();
        QTest::newRow("cut short") << QByteArray("{\"com_port\": ") << QByteArray();
        // The comma before the closing brace breaks the parse.
        QTest::newRow("older copy replaced")
            << QByteArray("{\"flight_frequency\": 100,}") << QByteArray("an older, longer copy");
    }
    void unparsable_file_is_kept_beside_itself()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, older_copy);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, content);
        if (!older_copy.isEmpty())
            write_file(path + ".bad", older_copy);

        const tavorin::SettingsLoad loaded =
            tavorin::load_settings_keeping_broken(path, defaults());
        QCOMPARE(loaded.settings, defaults());
        QCOMPARE(tavorin::broken_settings_copy_path(path), path + ".bad");
        QCOMPARE(read_file(path + ".bad"), content);
        // The broken file is copied, not moved, so the user can still mend it in place.
        QCOMPARE(read_file(path), content);
        QCOMPARE(loaded.notice, kept_notice(path));
    }

    void usable_or_absent_file_keeps_no_copy_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<int>("frequency");
        QTest::newRow("absent") << QByteArray() << 200;
        QTest::newRow("object") << QByteArray("{\"flight_frequency\": 100}") << 100;
        QTest::newRow("8-bit object")
            << QByteArray("{\"flight_frequency\": 50, \"k\": \"\xfc\"}") << 50;
        // An array is valid JSON but no settings object: defaults, yet neither copy nor notice.
        QTest::newRow("array") << QByteArray("[1, 2]") << 200;
    }
    void usable_or_absent_file_keeps_no_copy()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, frequency);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        if (!content.isEmpty())
            write_file(path, content);
        // Written for every row, so the last check catches a load that overwrites or removes it.
        write_file(path + ".bad", "an older copy stays");

        const tavorin::SettingsLoad loaded =
            tavorin::load_settings_keeping_broken(path, defaults());
        QCOMPARE(loaded.settings["flight_frequency"].get<int>(), frequency);
        QCOMPARE(loaded.notice, QString());
        QCOMPARE(read_file(path + ".bad"), QByteArray("an older copy stays"));
    }

    void copy_that_cannot_be_written_is_said()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, "{broken");
        QVERIFY(QDir(dir.path()).mkdir("config.json.bad")); // a folder where the copy would go

        const tavorin::SettingsLoad loaded =
            tavorin::load_settings_keeping_broken(path, defaults());
        QCOMPARE(loaded.settings, defaults());
        QCOMPARE(loaded.notice, QString(">>> UYARI: Ayar dosyası %1 çözümlenemedi ve %1.bad olarak "
                                        "saklanamadı; varsayılan ayarlar kullanılıyor.")
                                    .arg(QDir::toNativeSeparators(path)));
        // With no copy made, this file is the one place that still holds the user's text.
        QCOMPARE(read_file(path), QByteArray("{broken"));
    }
};

QTEST_APPLESS_MAIN(TestBrokenSettings)
#include "test_broken_settings.moc"
