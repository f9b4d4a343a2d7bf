/*
 * Runs the logbook against real database files in temporary folders and checks what survives on
 * disk. Tests record dumps through record_dump_file, read the flights back through all_flights,
 * and compare them with a fresh decode, the dump's SHA-256 or the raw bytes of the database.
 * Several tests prepare a file through a LogbookConnection first, then let FlightLogbook::open
 * decide whether to migrate it, open it read-only or rebuild it from the dumps. Connections used
 * for preparation are closed by their scope before the logbook opens the same path.
 */
#include "flight/read_dump_names.h"
#include "logbook/dump_archive.h"
#include "logbook/flight_logbook.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_schema.h"
#include "logbook_fixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <thread>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Opens read-only, so looking at the version cannot change the file under test. A version that
// cannot be read becomes -1, which then fails the caller's comparison.
int stored_version(const QString &database_path)
{
    LogbookConnection connection(database_path, ConnectionMode::ReadOnly);
    return logbook_schema_version(connection).value_or(-1);
}

// A failed query is logged and turned into an empty list, so the caller's size check fails with
// the reason in the output. Calling first() on the result needs at least one flight.
QList<FlightEntry> all_flights(FlightLogbook &logbook)
{
    QString error;
    const auto flights = logbook.flights(&error);
    if (!flights)
        qWarning() << "flights failed:" << error;
    return flights.value_or(QList<FlightEntry>());
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix. Each test that touches the disk makes its own
// temporary folder, so none depends on what another left behind.
class TestLogbookStorage : public QObject {
    Q_OBJECT

private slots:
    void a_recorded_flight_keeps_its_dump_and_figures_data();
    void a_recorded_flight_keeps_its_dump_and_figures();
    void the_same_dump_twice_is_one_flight();
    void a_first_version_database_is_migrated_with_its_flights();
    void a_newer_schema_is_only_read();
    void a_lost_database_is_rebuilt_from_the_dumps_data();
    void a_lost_database_is_rebuilt_from_the_dumps();
    void two_connections_share_the_database();
    void a_writer_waits_for_another_instead_of_failing();
    void a_reads_dump_name_holds_its_press_time_data();
    void a_reads_dump_name_holds_its_press_time();
};

// The rows vary two things independently of the bytes: whether the dump already lies in the data
// folder, which decides if a copy is made, and whether its samples are real or synthesized, which
// decides the figures to expect.
void TestLogbookStorage::a_recorded_flight_keeps_its_dump_and_figures_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<bool>("from_data_folder");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("synthesized");

    QTest::newRow("read into the data folder")
        << numbered_dump(7) << true << int(DumpLayout::Standard) << false;
    QTest::newRow("opened from elsewhere is copied")
        << numbered_dump(8) << false << int(DumpLayout::Standard) << false;
    QTest::newRow("arduino summary")
        << arduino_summary(850, 1009.5f) << false << int(DumpLayout::ArduinoSummary) << true;
    // The header claims 12000 cm and 9 s but no samples follow it, so the decoder has to
    // synthesize records. Only the altitude may reach the logbook's figures.
    DumpHeader samples_missing;
    samples_missing.max_alt_cm = 12000;
    samples_missing.duration_s = 9;
    QTest::newRow("header without samples")
        << standard_dump(samples_missing, {}, 64) << true << int(DumpLayout::Standard) << true;
    QTest::newRow("format magic with samples")
        << realistic_flight_eeprom() << false << int(DumpLayout::Standard) << false;
}

void TestLogbookStorage::a_recorded_flight_keeps_its_dump_and_figures()
{
    QFETCH(QByteArray, dump);
    QFETCH(bool, from_data_folder);
    QFETCH(int, layout);
    QFETCH(bool, synthesized);

    QTemporaryDir data_dir;
    QTemporaryDir elsewhere;
    LogbookOpening opening = FlightLogbook::open(data_dir.path());
    QVERIFY(opening.logbook);
    QVERIFY(!opening.notice);
    const QString source = from_data_folder ? data_dir.filePath("eeprom_dump_20260101_101500.bin")
                                            : elsewhere.filePath("uçuş 1.bin");
    // The second of slack lets a recorded time rounded down to whole seconds still count as not
    // earlier than the start of the recording.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const RecordOutcome outcome = record_dump_file(*opening.logbook, source, dump);
    QVERIFY2(outcome.id, qPrintable(outcome.error));
    QVERIFY(outcome.added);

    const QList<FlightEntry> flights = all_flights(*opening.logbook);
    QCOMPARE(flights.size(), 1);
    const FlightEntry &flight = flights.first();
    QCOMPARE(flight.id, *outcome.id);
    QCOMPARE(
        flight.dump_sha256,
        QString::fromLatin1(QCryptographicHash::hash(dump, QCryptographicHash::Sha256).toHex()));
    // A dump already in the data folder is referenced where it lies, and the flights folder is not
    // even created. A dump from elsewhere is copied there, so the entry no longer depends on the
    // outside file.
    if (from_data_folder) {
        QCOMPARE(flight.dump_path, source);
        QVERIFY(!QFileInfo::exists(data_dir.filePath("flights")));
    } else {
        // The copy is named by the day of recording and the first 8 hex digits of the dump's hash,
        // for example 20260101_1a2b3c4d.bin. The source name, here with a space and non-ASCII
        // letters, plays no part in it.
        const QString expected_name = QDateTime::currentDateTime().toString("yyyyMMdd") + "_" +
                                      flight.dump_sha256.left(8) + ".bin";
        QCOMPARE(flight.dump_path, data_dir.filePath("flights/" + expected_name));
        QCOMPARE(read_file(flight.dump_path), dump);
        QVERIFY(QFile::exists(source)); // the original is left alone
    }
    QVERIFY(flight.recorded_at_ms >= before.toMSecsSinceEpoch());
    QVERIFY(flight.recorded_at_ms <= QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(int(flight.layout), layout);
    QCOMPARE(flight.records_synthesized, synthesized);

    EEPROMParser parser; // seeded from the dump, as the logbook decodes it
    // This separate decode supplies the expected values, so the rows need no hand-written figures.
    // QVERIFY leaves the test when it fails, so header is not dereferenced unless it is present.
    const auto [header, records] = parser.parse_eeprom_data(dump, 200);
    QVERIFY(header);
    QCOMPARE(flight.header.magic, header->magic);
    QCOMPARE(flight.header.baseline_x10, header->baseline_x10);
    QCOMPARE(flight.header.max_alt_cm, header->max_alt_cm);
    QCOMPARE(flight.header.duration_s, header->duration_s);
    QCOMPARE(flight.header.record_count, header->record_count);
    QCOMPARE(flight.header.velocity_apogee_cm, header->velocity_apogee_cm);
    QCOMPARE(flight.sample_count, int(records.size()));
    // For the header without samples this means 12000 / 100.0 = 120.0 m, while its 9 s duration
    // must not appear as flight time.
    if (synthesized) {
        // Made-up samples measured nothing: only the summary's apogee is kept.
        QCOMPARE(flight.max_altitude_m, header->max_alt_cm / 100.0);
        QCOMPARE(flight.max_velocity_ms, 0.0);
        QCOMPARE(flight.flight_time_s, 0.0);
    } else {
        // Starts from the first record instead of 0, so a flight whose altitudes are all negative
        // would still give its true maximum. Rows reaching this branch must decode to at least one
        // record.
        double highest_m = records.first().altitude_m();
        for (const FlightRecord &record : records)
            highest_m = std::max(highest_m, record.altitude_m());
        QCOMPARE(flight.max_altitude_m, highest_m);
        QCOMPARE(flight.flight_time_s, records.last().time_s);
    }
    QCOMPARE(flight.own.rocket, QString(""));
    // QCOMPARE treats a null QString and an empty one as equal, so a null text has to be ruled out
    // separately.
    QVERIFY(!flight.own.notes.isNull());
}

// A flight is identified by the dump's content, not by its path: recording the same bytes again
// returns the first id with added false, and leaves the flier's own fields as they were.
void TestLogbookStorage::the_same_dump_twice_is_one_flight()
{
    QTemporaryDir data_dir;
    QTemporaryDir elsewhere;
    auto logbook = FlightLogbook::open(data_dir.path()).logbook;
    const QByteArray dump = numbered_dump(3);
    const RecordOutcome first = record_dump_file(*logbook, elsewhere.filePath("a.bin"), dump);
    QVERIFY2(first.id, qPrintable(first.error));
    // The result is an optional error, so an empty one means success. The four texts are rocket,
    // motor, place and notes, in that order.
    QVERIFY(!logbook->set_own_fields(*first.id, {"Şahin-2", "F32", "Tuz Gölü", "ilk"}));

    // Covers the same path again, another name outside the data folder, and a read's name inside
    // it. The last would be referenced in place if it were new, yet must still resolve to the
    // first flight.
    for (const QString &again : {elsewhere.filePath("a.bin"), elsewhere.filePath("kopya.bin"),
                                 data_dir.filePath("eeprom_dump_20260102_000000.bin")}) {
        const RecordOutcome repeat = record_dump_file(*logbook, again, dump);
        QCOMPARE(repeat.id, first.id);
        QVERIFY(!repeat.added);
    }
    QCOMPARE(QDir(data_dir.filePath("flights")).entryList(QDir::Files).size(), 1);

    // A kept dump that went missing is replaced by the next copy; the own fields stay.
    const QList<FlightEntry> before = all_flights(*logbook);
    QVERIFY(QFile::remove(before.first().dump_path));
    const RecordOutcome restored = record_dump_file(*logbook, elsewhere.filePath("b.bin"), dump);
    QCOMPARE(restored.id, first.id);
    // The flights are read again because the replacement copy need not have the old path; only the
    // path now stored has to exist.
    const QList<FlightEntry> after = all_flights(*logbook);
    QCOMPARE(after.size(), 1);
    QVERIFY(QFile::exists(after.first().dump_path));
    QCOMPARE(after.first().own.rocket, QString("Şahin-2"));
    QCOMPARE(after.first().own.notes, QString("ilk"));
}

void TestLogbookStorage::a_first_version_database_is_migrated_with_its_flights()
{
    QTemporaryDir data_dir;
    const QString path = data_dir.filePath(FlightLogbook::FILE_NAME);
    {
        LogbookConnection connection(path, ConnectionMode::ReadWrite);
        // Stops the migration at version 1, so the file has the old layout, without the place
        // column. Opening it through FlightLogbook would bring it straight to the current version.
        QVERIFY(!migrate_logbook(connection, 0, 1));
        QCOMPARE(logbook_schema_version(connection), 1);
        // Written as raw SQL because the logbook's own calls work on the current schema. The dump
        // path lies outside the data folder, so a rebuild could not bring this row back: finding
        // Kartal later shows that the row itself was carried over.
        const auto error = connection.execute(
            "INSERT INTO flights (dump_sha256, dump_path, recorded_at_ms, layout, header_magic,"
            " baseline_x10, phases, max_alt_cm, duration_s, record_count, velocity_apogee_cm,"
            " altitude_apogee_cm, sample_count, records_synthesized, max_altitude_m,"
            " max_velocity_ms, flight_time_s, rocket, motor, notes)"
            " VALUES ('ab', '/yok/eeprom_dump.bin', 1700000000000, 'standard', 1, 10132, 7, 500,"
            " 3, 10, 0, 500, 10, 0, 5.0, 12.0, 0.05, 'Kartal', 'G40', 'rüzgârlı')");
        QVERIFY2(!error, qPrintable(error.value_or("")));
    }
    auto logbook = FlightLogbook::open(data_dir.path()).logbook;
    QVERIFY(logbook);
    QVERIFY(!logbook->read_only());
    const QList<FlightEntry> flights = all_flights(*logbook);
    QCOMPARE(flights.size(), 1); // the version-1 flight stays; no rebuild replaced it
    QCOMPARE(flights.first().own.rocket, QString("Kartal"));
    QCOMPARE(flights.first().own.notes, QString("rüzgârlı"));
    QCOMPARE(flights.first().own.place, QString(""));
    QVERIFY(!logbook->set_own_fields(flights.first().id, {"Kartal", "G40", "Aksaray", ""}));
    QCOMPARE(all_flights(*logbook).first().own.place, QString("Aksaray"));
    // Closes the logbook before the version is read, so the number comes from the file through a
    // fresh connection.
    logbook.reset();
    QCOMPARE(stored_version(path), LOGBOOK_SCHEMA_VERSION);
}

// A database from a later schema version must stay readable but untouched: flights are listed,
// every kind of write tried here is refused, and the file is not treated as damaged.
void TestLogbookStorage::a_newer_schema_is_only_read()
{
    QTemporaryDir data_dir;
    const QString path = data_dir.filePath(FlightLogbook::FILE_NAME);
    {
        auto logbook = FlightLogbook::open(data_dir.path()).logbook;
        QVERIFY(record_dump_file(*logbook, data_dir.filePath("eeprom_dump_20260103_000000.bin"),
                                 numbered_dump(1))
                    .id);
    }
    const int newer = LOGBOOK_SCHEMA_VERSION + 1;
    {
        LogbookConnection connection(path, ConnectionMode::ReadWrite);
        QVERIFY(!connection.execute(QString("PRAGMA user_version = %1").arg(newer)));
        // Leaving WAL mode folds the log into the main file, so comparing that one file covers the
        // whole database. It also exposes an open that switches back to WAL, since SQLite keeps
        // the mode in the file header.
        QVERIFY(!connection.execute("PRAGMA journal_mode = DELETE"));
    }
    const QByteArray bytes_before = read_file(path);

    LogbookOpening opening = FlightLogbook::open(data_dir.path());
    QVERIFY(opening.logbook);
    QVERIFY(opening.logbook->read_only());
    QVERIFY(opening.notice);
    QVERIFY2(opening.notice->contains("salt okunur"), qPrintable(*opening.notice));
    const QList<FlightEntry> flights = all_flights(*opening.logbook);
    QCOMPARE(flights.size(), 1);
    const RecordOutcome refused = record_dump_file(
        *opening.logbook, data_dir.filePath("eeprom_dump_20260104_000000.bin"), numbered_dump(2));
    QVERIFY(!refused.id);
    QVERIFY(!refused.error.isEmpty());
    // Here the optional must hold an error, the reverse of the usual check: editing and removing
    // have to be refused just like recording.
    QVERIFY(opening.logbook->set_own_fields(flights.first().id, {"x", "", "", ""}));
    QVERIFY(opening.logbook->remove_flight(flights.first().id));
    opening.logbook.reset();

    QCOMPARE(read_file(path), bytes_before);
    QCOMPARE(stored_version(path), newer);
    // A file moved aside would show up here; a newer version is no reason for that.
    QVERIFY(FlightLogbook::bad_files(data_dir.path()).isEmpty());
}

void TestLogbookStorage::a_lost_database_is_rebuilt_from_the_dumps_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("moved_aside");

    // A missing or empty file has no content to preserve, so nothing is moved aside. The other two
    // still hold bytes the flier may want back.
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty file") << "empty" << false;
    QTest::newRow("not a database") << "garbage" << true;
    QTest::newRow("corrupt page") << "corrupt page" << true;
}

void TestLogbookStorage::a_lost_database_is_rebuilt_from_the_dumps()
{
    QFETCH(QString, damage);
    QFETCH(bool, moved_aside);

    QTemporaryDir data_dir;
    QTemporaryDir elsewhere;
    const QString path = data_dir.filePath(FlightLogbook::FILE_NAME);
    const QString read_dump = data_dir.filePath("eeprom_dump_20250101_120000.bin");
    {
        auto logbook = FlightLogbook::open(data_dir.path()).logbook;
        QVERIFY(record_dump_file(*logbook, read_dump, numbered_dump(1)).id);
        QVERIFY(record_dump_file(*logbook, elsewhere.filePath("x.bin"), numbered_dump(2)).id);
        // Numbers 3 to 59 add 57 flights to the two above, giving the 59 expected after the
        // rebuild. They share one source path, so they can come back only if each dump was kept as
        // its own copy.
        for (int number = 3; number < 60; ++number) // enough rows for more than one page
            QVERIFY(
                record_dump_file(*logbook, elsewhere.filePath("x.bin"), numbered_dump(number)).id);
        const QList<FlightEntry> flights = all_flights(*logbook);
        QVERIFY(!logbook->set_own_fields(flights.first().id, {"Roket", "", "", ""}));
    }
    // Neither a failed decode nor a file outside the names the logbook keeps comes back.
    QVERIFY(
        write_file(data_dir.filePath("eeprom_dump_20250102_000000.bin"), QByteArray(64, '\xFF')));
    QVERIFY(write_file(data_dir.filePath("other.bin"), numbered_dump(99)));

    QByteArray damaged;
    if (damage == "missing") {
        QVERIFY(QFile::remove(path));
    } else if (damage == "empty") {
        QVERIFY(write_file(path, QByteArray()));
    } else if (damage == "garbage") {
        QVERIFY(write_file(path, QByteArray("bu bir veritabanı değil").repeated(200)));
    } else {
        QByteArray bytes = read_file(path);
        // Three pages of 4096 bytes are 12288 bytes, so the replaced range, 4096 to 8191, lies
        // inside the file with at least one page after it.
        QVERIFY(bytes.size() >= 3 * 4096);
        // The first page, with SQLite's header and the schema version, stays intact. The file
        // still looks like a database, and the damage shows only when later pages are read.
        bytes.replace(4096, 4096, QByteArray(4096, '\x5A')); // the second page
        QVERIFY(write_file(path, bytes));
    }
    // Taken before the logbook opens, since opening moves the file or writes a new one at this
    // path. It is compared only in the rows where a file is moved aside.
    damaged = read_file(path);

    LogbookOpening opening = FlightLogbook::open(data_dir.path());
    QVERIFY(opening.logbook);
    const QStringList bad_files = FlightLogbook::bad_files(data_dir.path());
    QCOMPARE(bad_files.size(), moved_aside ? 1 : 0);
    if (moved_aside) {
        QCOMPARE(read_file(bad_files.first()), damaged);
        QVERIFY(opening.notice);
        QVERIFY2(opening.notice->contains("kayboldu"), qPrintable(*opening.notice));
        QVERIFY2(opening.notice->contains("59 uçuş"), qPrintable(*opening.notice));
    } else {
        QVERIFY(!opening.notice);
    }
    const QList<FlightEntry> flights = all_flights(*opening.logbook);
    QCOMPARE(flights.size(), 59);
    QStringList paths;
    for (const FlightEntry &flight : flights) {
        paths.append(flight.dump_path);
        // Own fields live only in the database and not in the dumps, so the "Roket" set earlier
        // cannot return through a rebuild.
        QCOMPARE(flight.own.rocket, QString(""));
    }
    // Looked up by path because the order of rebuilt flights is not assumed. indexOf gives -1 when
    // the path is absent, which must be caught before at() uses it.
    const qsizetype read_row = paths.indexOf(read_dump);
    QVERIFY(read_row >= 0);
    // The time has to come from the file name, 20250101_120000 read as local time, and not from
    // the moment of the rebuild.
    QCOMPARE(flights.at(read_row).recorded_at_ms,
             QDateTime(QDate(2025, 1, 1), QTime(12, 0)).toMSecsSinceEpoch());
    QVERIFY(!paths.contains(data_dir.filePath("other.bin")));
}

void TestLogbookStorage::two_connections_share_the_database()
{
    QTemporaryDir data_dir;
    auto first = FlightLogbook::open(data_dir.path()).logbook;
    auto second = FlightLogbook::open(data_dir.path()).logbook;
    QVERIFY(first && second);
    for (int number = 0; number < 10; ++number) {
        // Odd numbers go through the first logbook and even ones through the second, so the two
        // take turns writing to one file while both stay open.
        FlightLogbook &writer = number % 2 ? *first : *second;
        // The number is padded to two digits, so 7 gives eeprom_dump_20260105_000007.bin and each
        // dump has its own path.
        const QString dump_path = data_dir.filePath(
            QString("eeprom_dump_20260105_0000%1.bin").arg(number, 2, 10, QChar('0')));
        QVERIFY(record_dump_file(writer, dump_path, numbered_dump(number)).id);
    }
    const QList<FlightEntry> seen_by_first = all_flights(*first);
    QCOMPARE(seen_by_first.size(), 10);
    // From here each change is made through one logbook and read through the other without
    // reopening, so a list cached from before the write would fail.
    QVERIFY(!second->set_own_fields(seen_by_first.first().id, {"A", "B", "C", "D"}));
    QCOMPARE(all_flights(*first).first().own.notes, QString("D"));
    QVERIFY(!first->remove_flight(seen_by_first.last().id));
    QCOMPARE(all_flights(*second).size(), 9);
}

void TestLogbookStorage::a_writer_waits_for_another_instead_of_failing()
{
    QTemporaryDir data_dir;
    auto logbook = FlightLogbook::open(data_dir.path()).logbook;
    constexpr int HOLD_MS = 300;
    std::promise<void> locked;
    // The holder opens its own connection and signals only once its write transaction exists, so
    // the recording below is sure to meet the lock. Leaving the lambda ends the transaction, and
    // nothing has been written in it.
    std::thread holder([&] {
        LogbookConnection other(logbook->file_path(), ConnectionMode::ReadWrite);
        WriteTransaction transaction(other);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(HOLD_MS));
    });
    locked.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    const RecordOutcome outcome = record_dump_file(
        *logbook, data_dir.filePath("eeprom_dump_20260106_000000.bin"), numbered_dump(5));
    const qint64 waited_ms = waited.elapsed();
    // Joined before any check, because a failing QVERIFY returns from the function, and destroying
    // a thread that is still joinable ends the program.
    holder.join();
    QVERIFY2(outcome.id, qPrintable(outcome.error));
    // Half of the hold, 150 ms, is enough to show that the call waited. The full 300 ms could fail
    // wrongly, since the holder's sleep may begin before the timer starts.
    QVERIFY2(waited_ms >= HOLD_MS / 2, qPrintable(QString::number(waited_ms)));
    QCOMPARE(all_flights(*logbook).size(), 1);
}

// An invalid QDateTime stands for a name that holds no time. A numeric suffix such as _2 keeps the
// time, while a .part ending, month 13 or another prefix gives none.
void TestLogbookStorage::a_reads_dump_name_holds_its_press_time_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("time");
    const QDateTime pressed(QDate(2026, 1, 2), QTime(3, 4, 5));
    QTest::newRow("a read's dump") << "eeprom_dump_20260102_030405.bin" << pressed;
    QTest::newRow("numbered after another console's read")
        << "eeprom_dump_20260102_030405_2.bin" << pressed;
    QTest::newRow("the tool's temporary")
        << "eeprom_dump_20260102_030405.bin.12-1.part" << QDateTime();
    QTest::newRow("not a time") << "eeprom_dump_20261302_030405.bin" << QDateTime();
    QTest::newRow("the first start's name") << "eeprom_dump.bin" << QDateTime();
    QTest::newRow("any other dump") << "flight_20260102_030405.bin" << QDateTime();
}

void TestLogbookStorage::a_reads_dump_name_holds_its_press_time()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, time);
    // A missing result is turned into an invalid QDateTime, so one comparison serves both the
    // names with a time and those without.
    QCOMPARE(time_in_read_dump_name(name).value_or(QDateTime()), time);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLogbookStorage)
#include "test_logbook_storage.moc"
