// Loading a dump file: what is not a regular file, or is far too big, is refused before opening.
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "session/dump_file.h"

using tavorin::read_dump_file;

namespace {

// Creates a file with the given content and returns its path. The QFile is closed by its
// destructor on return, which flushes the bytes, so the caller can read the path straight away.
// The file lives as long as the caller's QTemporaryDir.
QString write_file(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

// The result of read_dump_file() carries optional bytes and an error line. The tests expect one or
// the other: bytes with an empty line when the file was read, no bytes and a complete line for the
// user when it was not.
class TestDumpFile : public QObject {
    Q_OBJECT

private slots:
    void a_regular_file_is_read_whole()
    {
        QTemporaryDir dir;
        // The length is given because the data contains a zero byte. Without it the array would
        // end after three bytes; with it there are four binary bytes and the four letters of
        // "tail", 8 in all. The 0xff would also show any text decoding on the way.
        const QByteArray bytes("\x01\x02\xff\x00tail", 8);
        const auto read = read_dump_file(write_file(dir, "dump.bin", bytes));
        QVERIFY(read.bytes);
        QCOMPARE(*read.bytes, bytes);
        QVERIFY(read.error_line.isEmpty());
    }

    void a_missing_file_gives_the_system_message()
    {
        QTemporaryDir dir;
        const auto read = read_dump_file(dir.filePath("deleted.bin"));
        QVERIFY(!read.bytes);
        // The part after the prefix is the operating system's own text for a file that does not
        // exist, passed on in English.
        QCOMPARE(read.error_line, QStringLiteral(">>> HATA: No such file or directory"));
    }

    // The temporary folder itself is the path. A folder gets a message of its own, separate from
    // the one for devices and pipes.
    void a_folder_is_refused()
    {
        QTemporaryDir dir;
        const auto read = read_dump_file(dir.path());
        QVERIFY(!read.bytes);
        QCOMPARE(read.error_line, ">>> HATA: Seçilen yol bir klasör, dosya değil: " + dir.path());
    }

    // "fifo" and "link" are keywords for which the test creates something; the other two values
    // are used directly as paths. /dev/null ends at once and /dev/zero never does, so neither an
    // empty read nor an endless one may be taken for a dump.
    void special_files_are_refused_without_blocking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("character device") << "/dev/null";
        QTest::newRow("endless device") << "/dev/zero";
        QTest::newRow("link to a fifo") << "link";
    }
    void special_files_are_refused_without_blocking()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = kind;
        if (kind == "fifo" || kind == "link") {
            path = dir.filePath("pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            // The link points at the pipe, so a check that looked at the link alone would miss
            // what opening it leads to. From here path is the link's own name, and that is the
            // name the message must show.
            if (kind == "link") {
                QVERIFY(QFile::link(path, dir.filePath("dump.bin")));
                path = dir.filePath("dump.bin");
            }
        }
        // Opening a FIFO without a writer would block for ever; the refusal comes at once.
        QElapsedTimer clock;
        clock.start();
        const auto read = read_dump_file(path);
        // The limit of one second is generous for a check of the file type, and far below an open
        // that waits for a writer.
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!read.bytes);
        QCOMPARE(read.error_line,
                 ">>> HATA: Seçilen yol normal bir dosya değil (aygıt ya da FIFO): " + path);
    }

    // The limit is inclusive: 100 bytes pass and 101 do not.
    void size_limit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the limit") << qint64(100) << true;
        QTest::newRow("one byte above") << qint64(101) << false;
    }
    void size_limit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString path = write_file(dir, "dump.bin", QByteArray(size, '\x11'));
        // The second argument replaces the default limit, so the boundary can be tested with tiny
        // files.
        const auto read = read_dump_file(path, 100);
        QCOMPARE(bool(read.bytes), accepted);
        if (accepted)
            QCOMPARE(read.bytes->size(), size);
        else
            QCOMPARE(read.error_line,
                     ">>> HATA: Dosya çok büyük (101 bayt; en fazla 100 bayt): " + path);
    }

    void the_default_limit_is_64_mib()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(tavorin::MAX_DUMP_FILE_BYTES + 1)); // sparse: nothing is written
        file.close();
        // 64 * 1024 * 1024 is 67108864, so the file above is 67108865 bytes long, and both numbers
        // appear in the message below. No limit is passed to the call, which makes the default
        // apply.
        QCOMPARE(tavorin::MAX_DUMP_FILE_BYTES, qint64(64) * 1024 * 1024);
        const auto read = read_dump_file(path);
        QVERIFY(!read.bytes);
        QCOMPARE(read.error_line,
                 ">>> HATA: Dosya çok büyük (67108865 bayt; en fazla 67108864 bayt): " + path);
    }
};

QTEST_GUILESS_MAIN(TestDumpFile)
#include "test_dump_file.moc"
