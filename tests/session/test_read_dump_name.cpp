// The name a read's complete dump takes in a data folder that may hold other reads' dumps.
#include <QtTest>

#include "session/read_dump_name.h"
#include "support/file_bytes.h"

#include <atomic>
#include <thread>

using tavorin::keep_read_dump;
using tavorin::KeptDump;
using namespace tavorin::test;

// These tests fix the rules by which a finished read moves from its temporary to a dump name. Each
// test gets a temporary's path from partial_dump_path, and those that keep a dump write bytes
// there and pass both paths to keep_read_dump, checking the returned path against the folder's
// real contents. A taken name leads to the next number, unless the replace flag is set, and a
// failed keep leaves the temporary in place. The last two tests cover what makes this work with
// several readers: no overwriting in a race, and temporaries that differ.
class TestReadDumpName : public QObject {
    Q_OBJECT

private slots:
    // `before` lists what the folder holds ("name=bytes"; "name/" a folder); the dump is kept
    // under `kept_as` or, when that is empty, stays under its temporary.
    void the_dump_takes_the_first_name_no_other_dump_holds_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("kept_as");
        const QString name = QStringLiteral("eeprom_dump_20260102_030405.bin");
        QTest::newRow("free") << QStringList() << false << name;
        QTest::newRow("another console's dump there")
            << QStringList{name + "=other"} << false << "eeprom_dump_20260102_030405_2.bin";
        QTest::newRow("two of them")
            << QStringList{name + "=other", "eeprom_dump_20260102_030405_2.bin=third"} << false
            << "eeprom_dump_20260102_030405_3.bin";
        QTest::newRow("this console's own earlier read")
            << QStringList{name + "=earlier"} << true << name;
        // An empty kept_as marks the expected failure: a folder at the name is an error and does
        // not lead on to "_2".
        QTest::newRow("a folder at the name") << QStringList{name + "/"} << false << QString();
    }
    void the_dump_takes_the_first_name_no_other_dump_holds()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, replace);
        QFETCH(QString, kept_as);
        QTemporaryDir folder;
        QMap<QString, QByteArray> others;
        for (const QString &entry : before) {
            if (entry.endsWith('/')) {
                QVERIFY(QDir(folder.path()).mkdir(entry.chopped(1)));
            } else {
                const QString name = entry.section('=', 0, 0);
                // Everything after the first '=' is content, so "a.bin=other" gives the name
                // "a.bin" and the bytes "other".
                others[name] = entry.section('=', 1).toUtf8();
                write_file(folder.filePath(name), others[name]);
            }
        }
        const QString dump = folder.filePath(QStringLiteral("eeprom_dump_20260102_030405.bin"));
        const QString partial = tavorin::partial_dump_path(dump);
        write_file(partial, QByteArray(256, 'd'));

        const KeptDump kept = keep_read_dump(partial, dump, replace);
        if (kept_as.isEmpty()) {
            QCOMPARE(kept.path, std::nullopt);
            QVERIFY(!kept.error.isEmpty());
            // After a failure the temporary is the only copy of the read, so all its 256 bytes
            // must still be there.
            QCOMPARE(read_file(partial), QByteArray(256, 'd'));
        } else {
            QCOMPARE(kept.path, std::optional<QString>(folder.filePath(kept_as)));
            QCOMPARE(read_file(*kept.path), QByteArray(256, 'd'));
            QVERIFY(!QFileInfo::exists(partial));
        }
        // Another read's dump is never touched.
        for (auto other = others.cbegin(); other != others.cend(); ++other) {
            // With replace set, the file at the name is expected to change, so its old bytes are
            // not compared.
            if (!replace)
                QCOMPARE(read_file(folder.filePath(other.key())), other.value());
        }
    }

    // Two reads that finish at the same instant: one takes the name, the other the next one,
    // every time; neither dump replaces the other.
    void two_reads_finishing_at_once_keep_both_dumps()
    {
        for (int round = 0; round < 1000; ++round) {
            QTemporaryDir folder;
            const QString dump = folder.filePath(QStringLiteral("eeprom_dump_20260102_030405.bin"));
            const QString first_partial = tavorin::partial_dump_path(dump);
            const QString second_partial = tavorin::partial_dump_path(dump);
            write_file(first_partial, QByteArray(256, '1'));
            write_file(second_partial, QByteArray(256, '2'));
            std::atomic<bool> go{false};
            KeptDump first_kept;
            std::thread first([&] {
                // Spinning holds the thread at the call until both temporaries are written and the
                // main thread is about to make its own call, which brings the two calls close
                // together.
                while (!go.load())
                    ;
                first_kept = keep_read_dump(first_partial, dump, false);
            });
            go.store(true);
            const KeptDump second_kept = keep_read_dump(second_partial, dump, false);
            // The join comes before any check: a failed check returns from the test, and
            // destroying a thread that is still joinable ends the process. It also makes
            // first_kept readable here without a data race.
            first.join();
            QVERIFY(first_kept.path && second_kept.path);
            // Either thread may win, so the two paths are compared as a set; the contents below
            // then show that each caller was told the path of its own bytes.
            QCOMPARE(QSet<QString>({*first_kept.path, *second_kept.path}),
                     QSet<QString>({dump, folder.filePath("eeprom_dump_20260102_030405_2.bin")}));
            QCOMPARE(read_file(*first_kept.path), QByteArray(256, '1'));
            QCOMPARE(read_file(*second_kept.path), QByteArray(256, '2'));
        }
    }

    // Every read of this console, and each console, writes a temporary no other read writes.
    void every_read_has_a_temporary_of_its_own()
    {
        const QString dump = QStringLiteral("eeprom_dump_20260102_030405.bin");
        const QString first = tavorin::partial_dump_path(dump);
        const QString second = tavorin::partial_dump_path(dump);
        // Both calls get the same dump path in the same process, so only the part after the
        // process id and '-' can tell them apart.
        QVERIFY(first != second);
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QVERIFY2(first.startsWith(dump + "." + pid + "-") && first.endsWith(".part"),
                 qPrintable(first));
    }
};

QTEST_GUILESS_MAIN(TestReadDumpName)
#include "test_read_dump_name.moc"
