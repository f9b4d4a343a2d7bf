// The shared-MIME entry of the package: dumps are recognised by their first four bytes (the
// format's magic) and by the name the console gives them.
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString DUMP_TYPE = QStringLiteral("application/x-tavorin-eeprom-dump");
const QString EXAMPLES = QStringLiteral(TAVORIN_EXAMPLES_DIR);

// Function-local static: the folder is made on the first call, every later call gets the same one,
// and it lives until the program ends, so the environment set in initTestCase stays valid for all
// rows.
QTemporaryDir &data_root()
{
    static QTemporaryDir root;
    return root;
}

} // namespace

class TestMimeEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Only this folder's database is consulted: the entry as installed, compiled as
        // shared-mime-info's trigger compiles it.
        const QString mime_dir = data_root().filePath("mime");
        // update-mime-database reads its XML sources from the packages subfolder of the folder it
        // is given and writes the compiled database beside it.
        QVERIFY(QDir().mkpath(mime_dir + "/packages"));
        QVERIFY(QFile::copy(TAVORIN_MIME_ENTRY, mime_dir + "/packages/tavorin-flight-console.xml"));
        QCOMPARE(QProcess::execute("update-mime-database", {mime_dir}), 0);
        // Qt finds MIME databases through these two variables. Both are set, before any row builds
        // a QMimeDatabase, so that a system-wide entry for .bin files cannot decide a result.
        qputenv("XDG_DATA_HOME", data_root().path().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", data_root().path().toLocal8Bit());
    }

    void recognises_dumps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: the sample of that name
        QTest::addColumn<bool>("by_content_only");
        QTest::addColumn<bool>("is_dump");

        QTest::newRow("sample with the magic")
            << "standard_flight.bin" << QByteArray() << true << true;
        QTest::newRow("summary with the magic")
            << "arduino_summary.bin" << QByteArray() << true << true;
        QTest::newRow("erased: no magic") << "erased_eeprom.bin" << QByteArray() << true << false;
        // The explicit length of 8 counts four magic bytes and "rest". The name has no suffix, so
        // only the content can match here.
        QTest::newRow("the magic under any name")
            << "flight" << QByteArray("\x16\x16\x90\xb3rest", 8) << false << true;
        QTest::newRow("the magic's bytes in another order")
            << "flight" << QByteArray("\xb3\x90\x16\x16rest", 8) << false << false;
        QTest::newRow("the console's dump name, erased bytes")
            << "eeprom_dump_20250601_101500.bin" << QByteArray(256, '\xff') << false << true;
        // Same bytes as the row above, so the name alone makes the difference.
        QTest::newRow("another .bin")
            << "firmware.bin" << QByteArray(256, '\xff') << false << false;
    }
    void recognises_dumps()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, by_content_only);
        QFETCH(bool, is_dump);

        QString path = EXAMPLES + "/" + name;
        QTemporaryDir folder;
        if (!bytes.isEmpty()) {
            path = folder.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QMimeDatabase database;
        // Without this check a type that failed to load would let every row expecting false pass.
        QVERIFY(database.mimeTypeForName(DUMP_TYPE).isValid());
        const QMimeDatabase::MatchMode mode =
            by_content_only ? QMimeDatabase::MatchContent : QMimeDatabase::MatchDefault;
        QCOMPARE(database.mimeTypeForFile(path, mode).name() == DUMP_TYPE, is_dump);
    }
};

QTEST_GUILESS_MAIN(TestMimeEntry)
#include "test_mime_entry.moc"
