// A file written whole onto a disk that fills up, for real: the earlier file stays as it was,
// whatever part of the new bytes still fitted, and no temporary is left beside it.
#include "common/whole_file_writer.h"
#include "support/fault_folder.h"

#include <QtTest>

using tavorin::WholeFileFailure;
using tavorin::test::FaultFolder;

namespace {

QByteArray read_whole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QByteArray text_of_size(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (qsizetype i = 0; bytes.size() < size; ++i)
        bytes += "satır " + QByteArray::number(i) + '\n';
    bytes.truncate(size);
    return bytes;
}

} // namespace

class TestWholeFileWriter : public QObject {
    Q_OBJECT

private slots:
    void a_full_disk_keeps_the_earlier_file_data()
    {
        QTest::addColumn<qsizetype>("size_bytes");
        QTest::addColumn<qint64>("room_bytes");
        // Small files never leave the writer's buffer until the commit; larger ones meet the
        // full disk while being written; some room lets a first part of the buffer through.
        QTest::newRow("1 byte, no room") << qsizetype(1) << qint64(0);
        for (const qsizetype size :
             {qsizetype(5000), qsizetype(40000), qsizetype(2 * 1024 * 1024)}) {
            for (const qint64 room : {qint64(0), qint64(4096)}) {
                QTest::addRow("%lld bytes, %lld bytes of room", qlonglong(size), qlonglong(room))
                    << size << room;
            }
        }
    }
    void a_full_disk_keeps_the_earlier_file()
    {
        QFETCH(qsizetype, size_bytes);
        QFETCH(qint64, room_bytes);
        FaultFolder disk(4 * 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.mount_failure()));
        const QString path = disk.file_path(QStringLiteral("config.json"));
        const QByteArray earlier("{\"flight_frequency\": 2}\n");
        QVERIFY(!tavorin::write_whole_file(path, earlier));
        if (const std::optional<QString> fault = disk.fill_to_enospc())
            QSKIP(qPrintable(*fault));
        QFile filler(disk.file_path(QStringLiteral(".filler")));
        QVERIFY(filler.resize(filler.size() - room_bytes));

        const std::optional<WholeFileFailure> failure =
            tavorin::write_whole_file(path, text_of_size(size_bytes));
        QVERIFY(failure);
        QVERIFY(failure->step != WholeFileFailure::Step::Open);
        QVERIFY2(failure->reason == QString::fromLocal8Bit(std::strerror(ENOSPC)),
                 qPrintable(failure->reason));
        QCOMPARE(read_whole(path), earlier);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral(".filler"), QStringLiteral("config.json")}));

        // With the room back, the same bytes are written whole.
        QVERIFY(filler.remove());
        QVERIFY(!tavorin::write_whole_file(path, text_of_size(size_bytes)));
        QCOMPARE(read_whole(path), text_of_size(size_bytes));
    }
};

QTEST_GUILESS_MAIN(TestWholeFileWriter)
#include "test_whole_file_writer.moc"
