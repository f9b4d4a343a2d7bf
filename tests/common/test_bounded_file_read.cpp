// The one bounded file reader: which refusal each kind of path gets, and the limit's edge.
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "common/bounded_file_read.h"

using tavorin::FileRefusal;
using tavorin::read_bounded_file;

// Lets the enum travel in a QVariant, which addColumn and QFETCH need. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(FileRefusal)

class TestBoundedFileRead : public QObject {
    Q_OBJECT

private slots:
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FileRefusal>("refusal");
        QTest::newRow("missing") << "missing" << FileRefusal::Missing;
        QTest::newRow("folder") << "folder" << FileRefusal::Folder;
        QTest::newRow("fifo") << "fifo" << FileRefusal::NotRegular;
        // Reading /dev/zero never reaches an end, so it has to be refused by its kind and not by
        // counting bytes.
        QTest::newRow("device") << "device" << FileRefusal::NotRegular;
        QTest::newRow("one byte above the limit") << "large" << FileRefusal::TooLarge;
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(FileRefusal, refusal);
        QTemporaryDir dir;
        // For "missing" none of the branches below applies, so this path names a file that was
        // never created.
        QString path = dir.filePath(QStringLiteral("dump.bin"));
        if (kind == "folder")
            path = dir.path();
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "device")
            path = QStringLiteral("/dev/zero");
        else if (kind == "large") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Eleven bytes against the limit of 10 given below: the smallest size that must be
            // refused.
            QCOMPARE(file.write(QByteArray(11, '\x11')), qint64(11));
        }
        // A FIFO without a writer would block the open for ever; the refusal comes at once.
        QElapsedTimer clock;
        clock.start();
        const tavorin::BoundedFileRead read = read_bounded_file(path, 10);
        // Catches a reader that waits and then gives up; one that blocks for good would hang the
        // test here.
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!read.bytes);
        QCOMPARE(read.refusal, refusal);
        // The size is checked only for a file that is too large, and the system's reason only for
        // a missing one; the other refusals promise neither here.
        if (refusal == FileRefusal::TooLarge)
            QCOMPARE(read.size_bytes, qint64(11));
        if (refusal == FileRefusal::Missing)
            QVERIFY(!read.system_reason.isEmpty());
    }

    void a_file_at_the_limit_is_read_whole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dump.bin"));
        const QByteArray bytes("\x01\x02\xff\x00\x10\x20\x30\x40\x50\x60", 10);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(10));
        }
        const tavorin::BoundedFileRead read = read_bounded_file(path, 10);
        QVERIFY(read.bytes);
        QCOMPARE(*read.bytes, bytes);
        QCOMPARE(read.size_bytes, qint64(10));
        // Under a far larger limit the bytes hold no buffer of the limit's size.
        const tavorin::BoundedFileRead roomy = read_bounded_file(path, qint64(64) << 20);
        QVERIFY(roomy.bytes);
        QCOMPARE(*roomy.bytes, bytes);
        QVERIFY2(roomy.bytes->capacity() < 4096,
                 qPrintable(QString::number(roomy.bytes->capacity())));
    }

#ifdef Q_OS_LINUX
    // A regular file whose size says 0 while it holds text (procfs) is read for what it holds,
    // and refused when that is over the limit.
    void a_file_whose_size_says_nothing_is_read_to_its_end()
    {
        const QString path = QStringLiteral("/proc/self/mountinfo");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        QVERIFY(whole.size() > 10);
        const tavorin::BoundedFileRead read = read_bounded_file(path, qint64(1) << 20);
        QVERIFY(read.bytes);
        QVERIFY(read.bytes->startsWith(whole.left(10)));
        QVERIFY(read.bytes->size() > 10);
        const tavorin::BoundedFileRead small = read_bounded_file(path, 10);
        QVERIFY(!small.bytes);
        QCOMPARE(small.refusal, FileRefusal::TooLargeOnOpen);
    }
#endif
};

QTEST_GUILESS_MAIN(TestBoundedFileRead)
#include "test_bounded_file_read.moc"
