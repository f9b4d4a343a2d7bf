// The logbook never loses or fakes what the flier recorded: damage is told from the disk standing
// in the way, a damaged file is kept under its own name, a rebuild finds every kept dump, a
// replaced dump is noticed, and another console's lock is reported rather than waited for.
#include "logbook/flight_logbook.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"
#include "logbook_fixture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

#include <sys/stat.h>

using namespace tavorin;
using namespace tavorin::test;

namespace {

QList<FlightEntry> all_flights(FlightLogbook &logbook)
{
    return logbook.flights().value_or(QList<FlightEntry>());
}

// A logbook of three flights with own fields, closed again; the fields' texts are returned.
QStringList make_logbook_with_fields(const QTemporaryDir &data_dir)
{
    auto logbook = FlightLogbook::open(data_dir.path()).logbook;
    QStringList fields;
    for (int number = 1; number <= 3; ++number) {
        const QString path =
            data_dir.filePath(QString("eeprom_dump_20260301_00000%1.bin").arg(number));
        const RecordOutcome outcome = record_dump_file(*logbook, path, numbered_dump(number));
        const OwnFields own{QString("Roket-%1").arg(number), "G40", "Tuz Gölü",
                            QString("not %1").arg(number)};
        logbook->set_own_fields(outcome.id.value_or(0), own);
        fields << own.rocket << own.notes;
    }
    return fields;
}

bool run_sql(const QString &path, const QStringList &statements)
{
    LogbookConnection connection(path, ConnectionMode::ReadWrite);
    for (const QString &statement : statements) {
        if (const auto error = connection.execute(statement)) {
            qWarning() << statement << *error;
            return false;
        }
    }
    return true;
}

} // namespace

class TestLogbookTrust : public QObject {
    Q_OBJECT

private slots:
    void only_damage_moves_a_logbook_aside_data();
    void only_damage_moves_a_logbook_aside();
    void a_moved_aside_logbook_never_replaces_an_earlier_one();
    void a_rebuild_finds_every_dump_the_logbook_kept();
    void a_rebuild_skips_what_it_cannot_read_and_says_how_far_it_got();
    void a_replaced_dump_is_kept_again_and_never_opened_as_another_flight();
    void another_consoles_lock_is_reported_not_waited_for();
};

void TestLogbookTrust::only_damage_moves_a_logbook_aside_data()
{
    QTest::addColumn<QStringList>("statements"); // run on the closed logbook; empty: bytes
    QTest::addColumn<QString>("reason");         // in the opening's line

    QTest::newRow("no flights table")
        << QStringList{"ALTER TABLE flights RENAME TO ucuslar"} << "flights tablosu yok";
    QTest::newRow("missing column")
        << QStringList{"ALTER TABLE flights DROP COLUMN place"} << "place sütunu yok";
    QTest::newRow("trigger") << QStringList{"CREATE TRIGGER t AFTER UPDATE ON flights BEGIN "
                                            "UPDATE flights SET notes = 'ele geçirildi'; END"}
                             << "tetikleyici";
    QTest::newRow("view") << QStringList{"CREATE VIEW v AS SELECT * FROM flights"} << "görünüm";
    QTest::newRow("not a database") << QStringList() << "";
}

void TestLogbookTrust::only_damage_moves_a_logbook_aside()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, reason);
    QTemporaryDir data_dir;
    const QStringList fields = make_logbook_with_fields(data_dir);
    const QString path = data_dir.filePath(FlightLogbook::FILE_NAME);
    if (statements.isEmpty())
        QVERIFY(write_file(path, QByteArray("bozuk ") + fields.join(' ').toUtf8()));
    else
        QVERIFY(run_sql(path, statements));
    const QByteArray damaged = read_file(path);

    LogbookOpening opening = FlightLogbook::open(data_dir.path());
    QVERIFY2(opening.logbook, qPrintable(opening.error.value_or("")));
    QVERIFY(opening.notice);
    QVERIFY2(opening.notice->contains(reason), qPrintable(*opening.notice));
    const QStringList bad = FlightLogbook::bad_files(data_dir.path());
    QCOMPARE(bad.size(), 1);
    QVERIFY2(opening.notice->contains(QFileInfo(bad.first()).fileName()),
             qPrintable(*opening.notice));
    // The flier's fields are all in the file kept aside, byte for byte as it was.
    QCOMPARE(read_file(bad.first()), damaged);
    for (const QString &field : fields)
        QVERIFY2(damaged.contains(field.toUtf8()), qPrintable(field));
    // The new logbook is whole, has every dump again, and runs no planted trigger.
    QList<FlightEntry> flights = all_flights(*opening.logbook);
    QCOMPARE(flights.size(), 3);
    QVERIFY(!opening.logbook->set_own_field(flights.first().id, OwnField::Motor, "H128"));
    flights = all_flights(*opening.logbook);
    for (const FlightEntry &flight : flights)
        QCOMPARE(flight.own.notes, QString());
}

void TestLogbookTrust::a_moved_aside_logbook_never_replaces_an_earlier_one()
{
    QTemporaryDir data_dir;
    const QString path = data_dir.filePath(FlightLogbook::FILE_NAME);
    QList<QByteArray> damaged;
    for (int round = 0; round < 3; ++round) {
        damaged.append(QByteArray("bozuk defter ") + QByteArray::number(round));
        QVERIFY(write_file(path, damaged.last().repeated(100)));
        QVERIFY(FlightLogbook::open(data_dir.path()).logbook);
    }
    // Three damages within a second or two: three names, each file as it was.
    const QStringList bad = FlightLogbook::bad_files(data_dir.path());
    QCOMPARE(bad.size(), 3);
    QSet<QByteArray> kept;
    for (const QString &file : bad) {
        QVERIFY2(QFileInfo(file).fileName().contains(
                     QRegularExpression("^logbook\\.sqlite\\.\\d{8}-\\d{6}(-\\d+)?\\.bad$")),
                 qPrintable(file));
        kept.insert(read_file(file));
    }
    for (const QByteArray &bytes : damaged)
        QVERIFY(kept.contains(bytes.repeated(100)));
}

void TestLogbookTrust::a_rebuild_finds_every_dump_the_logbook_kept()
{
    QTemporaryDir data_dir;
    QTemporaryDir elsewhere;
    QSet<QString> recorded;
    {
        auto logbook = FlightLogbook::open(data_dir.path()).logbook;
        // A read's dump, a dump opened from elsewhere, and files of the data folder under other
        // names: the logbook must find each again without its database.
        const QStringList paths = {data_dir.filePath("eeprom_dump_20260301_120000.bin"),
                                   elsewhere.filePath("ucus.bin"), data_dir.filePath("other.bin"),
                                   data_dir.filePath("yedek.dump")};
        for (int index = 0; index < paths.size(); ++index) {
            const QByteArray dump = numbered_dump(10 + index);
            QVERIFY(record_dump_file(*logbook, paths.at(index), dump).id);
            recorded.insert(dump_sha256(dump));
        }
    }
    QVERIFY(QFile::remove(data_dir.filePath(FlightLogbook::FILE_NAME)));
    QFile::remove(data_dir.filePath(FlightLogbook::FILE_NAME + "-wal"));
    QFile::remove(data_dir.filePath(FlightLogbook::FILE_NAME + "-shm"));

    auto rebuilt = FlightLogbook::open(data_dir.path()).logbook;
    QSet<QString> found;
    for (const FlightEntry &flight : all_flights(*rebuilt))
        found.insert(flight.dump_sha256);
    QCOMPARE(found, recorded);
}

void TestLogbookTrust::a_rebuild_skips_what_it_cannot_read_and_says_how_far_it_got()
{
    constexpr int DUMPS = 230;
    QTemporaryDir data_dir;
    for (int number = 0; number < DUMPS; ++number)
        QVERIFY(write_file(data_dir.filePath(QString("flights/d%1.bin").arg(number)),
                           numbered_dump(number)));
    // A file above the window's 64 MiB (sparse: no disk is used), skipped and counted, and a
    // FIFO, whose open would block for ever, passed over.
    QFile huge(data_dir.filePath("flights/dev.bin"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(qint64(700) * 1024 * 1024));
    huge.close();
    QCOMPARE(::mkfifo(qPrintable(data_dir.filePath("flights/boru.bin")), 0600), 0);

    QStringList progress;
    LogbookOptions options;
    options.progress = [&](const QString &line) { progress.append(line); };
    LogbookOpening opening = FlightLogbook::open(data_dir.path(), options);
    QVERIFY(opening.logbook);
    QCOMPARE(all_flights(*opening.logbook).size(), DUMPS);
    QVERIFY(opening.notice);
    QVERIFY2(opening.notice->contains("1 dosya okunmadı"), qPrintable(*opening.notice));
    QVERIFY2(opening.notice->contains(QString("%1 uçuş").arg(DUMPS)), qPrintable(*opening.notice));
    QCOMPARE(progress.size(), 2);
    QVERIFY2(progress.first().contains(QString("100 / %1").arg(DUMPS + 1)),
             qPrintable(progress.first()));
}

void TestLogbookTrust::a_replaced_dump_is_kept_again_and_never_opened_as_another_flight()
{
    QTemporaryDir data_dir;
    QTemporaryDir elsewhere;
    auto logbook = FlightLogbook::open(data_dir.path()).logbook;
    const QByteArray first = numbered_dump(21);
    const QByteArray second = numbered_dump(22);
    const RecordOutcome first_outcome =
        record_dump_file(*logbook, elsewhere.filePath("a.bin"), first);
    QVERIFY(first_outcome.id);
    QCOMPARE(logbook->dump_problem(*first_outcome.id), std::nullopt);
    const QString kept = all_flights(*logbook).first().dump_path;
    QVERIFY(kept.startsWith(logbook->archive().flights_dir()));

    // The kept copy is overwritten by another dump, which the flier then opens from there.
    QVERIFY(write_file(kept, second));
    const std::optional<QString> problem = logbook->dump_problem(*first_outcome.id);
    QVERIFY(problem);
    QVERIFY2(problem->contains("değişmiş"), qPrintable(*problem));
    const RecordOutcome second_outcome = record_dump_file(*logbook, kept, second);
    QVERIFY(second_outcome.added);
    QVERIFY(second_outcome.warning);
    QList<FlightEntry> flights = all_flights(*logbook);
    QCOMPARE(flights.size(), 2);
    QVERIFY(flights.at(0).dump_path != flights.at(1).dump_path);
    QCOMPARE(logbook->dump_problem(*second_outcome.id), std::nullopt);

    // The first flight opened again from elsewhere is kept again under a new name.
    const RecordOutcome again = record_dump_file(*logbook, elsewhere.filePath("a.bin"), first);
    QCOMPARE(again.id, first_outcome.id);
    QVERIFY(again.warning);
    QCOMPARE(logbook->dump_problem(*first_outcome.id), std::nullopt);
    flights = all_flights(*logbook);
    for (const FlightEntry &flight : flights)
        QCOMPARE(dump_sha256(read_file(flight.dump_path)), flight.dump_sha256);

    // A kept dump that is gone is said so.
    QVERIFY(QFile::remove(flights.at(0).dump_path));
    const std::optional<QString> gone = logbook->dump_problem(flights.at(0).id);
    QVERIFY(gone);
    QVERIFY2(gone->contains("bulunamadı"), qPrintable(*gone));
}

void TestLogbookTrust::another_consoles_lock_is_reported_not_waited_for()
{
    QTemporaryDir data_dir;
    LogbookOptions options;
    options.busy_timeout_ms = LogbookConnection::WINDOW_BUSY_TIMEOUT_MS;
    auto logbook = FlightLogbook::open(data_dir.path(), options).logbook;
    QVERIFY(logbook);
    const RecordOutcome before = record_dump_file(
        *logbook, data_dir.filePath("eeprom_dump_20260302_000000.bin"), numbered_dump(1));
    QVERIFY(before.id);

    std::promise<void> locked;
    std::promise<void> release;
    std::atomic<bool> released{false};
    std::thread holder([&] {
        LogbookConnection other(logbook->file_path(), ConnectionMode::ReadWrite);
        WriteTransaction transaction(other);
        locked.set_value();
        release.get_future().wait();
        released = true;
    });
    locked.get_future().wait();
    const RecordOutcome refused = record_dump_file(
        *logbook, data_dir.filePath("eeprom_dump_20260302_000001.bin"), numbered_dump(2));
    const std::optional<QString> edit_error =
        logbook->set_own_field(*before.id, OwnField::Rocket, "Şahin");
    const bool busy_after_edit = logbook->last_failure_busy();
    // Both came back while the other console still held its lock.
    const bool returned_while_held = !released;
    release.set_value();
    holder.join();

    QVERIFY(returned_while_held);
    QVERIFY(!refused.id);
    QVERIFY(refused.busy);
    QVERIFY2(refused.error.startsWith("defteri şu an başka bir konsol kullanıyor"),
             qPrintable(refused.error));
    QVERIFY(edit_error);
    QVERIFY(busy_after_edit);
    // Once the lock is free, the same write goes through.
    QVERIFY(record_dump_file(*logbook, data_dir.filePath("eeprom_dump_20260302_000001.bin"),
                             numbered_dump(2))
                .added);
    QVERIFY(!logbook->set_own_field(*before.id, OwnField::Rocket, "Şahin"));
}

QTEST_GUILESS_MAIN(TestLogbookTrust)
#include "test_logbook_trust.moc"
