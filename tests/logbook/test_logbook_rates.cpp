// A flight's sample rate kept in its row: the step from the schema before rates were kept, the
// figures following a new rate (in the list and its CSV), and the read-only lookup the
// command-line tool uses.
#include "logbook/flight_logbook.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_csv.h"
#include "logbook/logbook_rate_lookup.h"
#include "logbook/logbook_schema.h"
#include "logbook_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// The last schema that stores no rate.
constexpr int SCHEMA_WITHOUT_RATES = LOGBOOK_RATES_VERSION - 1;

// The example flight: 58 samples over a header duration of 29 s, made for 2 Hz.
QByteArray two_hertz_dump()
{
    return realistic_flight_eeprom();
}

// Uses a new parser for each call, so nothing carries over from a decode at another rate. A dump
// that does not decode gives an empty Flight, which then shows up as wrong figures in the calling
// test.
Flight decoded_at(const QByteArray &dump, double rate_hz)
{
    EEPROMParser parser;
    parser.parse_eeprom_data(dump, rate_hz);
    return parser.flight().value_or(Flight{});
}

// Opens read-only, so looking at the version cannot migrate the database. An unreadable version
// gives -1, which matches none of the versions compared here.
int stored_version(const QString &database_path)
{
    LogbookConnection connection(database_path, ConnectionMode::ReadOnly);
    return logbook_schema_version(connection).value_or(-1);
}

// QCOMPARE cannot be used in a function that returns a value, so a wrong count is only logged. An
// empty list gives a default entry, and the caller's comparisons fail on that.
FlightEntry only_flight(FlightLogbook &logbook)
{
    const QList<FlightEntry> flights = logbook.flights().value_or(QList<FlightEntry>());
    if (flights.size() != 1)
        qWarning() << "expected one flight, found" << flights.size();
    return flights.value(0);
}

// A logbook as the build before rates wrote it: its own schema steps, and a row inserted with
// its own statement, the figures decoded at `rate_hz`.
std::optional<QString> write_logbook_without_rates(const QString &data_dir,
                                                   const QString &dump_path, const QByteArray &dump,
                                                   double rate_hz)
{
    // Each step hands back its error text and stops there. An empty result means success, which is
    // why callers test for !written.
    LogbookConnection connection(QDir(data_dir).filePath(FlightLogbook::FILE_NAME),
                                 ConnectionMode::ReadWrite);
    if (const auto error = connection.open_error())
        return error;
    // SQLite stores this mode in the database file, so later connections find it in WAL mode too.
    if (const auto error = connection.execute(QStringLiteral("PRAGMA journal_mode = WAL")))
        return error;
    // Stops one step short of the rates, leaving that step for the code being tested to run.
    if (const auto error = migrate_logbook(connection, 0, SCHEMA_WITHOUT_RATES))
        return error;
    // The figures come from the current summary code, so they are consistent with the given rate.
    // Only the rate itself goes unstored.
    const FlightEntry entry = summarise_flight(dump, decoded_at(dump, rate_hz), rate_hz);
    const FlightHeader &header = entry.header;
    // Values are bound by position, so the list below must keep the order of the 21 columns named
    // here. No rate column is named, because the table has none at this version.
    return connection.execute(
        QStringLiteral(
            "INSERT INTO flights (dump_sha256, dump_path, recorded_at_ms, layout, header_magic,"
            " baseline_x10, phases, max_alt_cm, duration_s, record_count, velocity_apogee_cm,"
            " altitude_apogee_cm, sample_count, records_synthesized, max_altitude_m,"
            " max_velocity_ms, flight_time_s, rocket, motor, place, notes)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {entry.dump_sha256,
         dump_path,
         qint64(1700000000000LL),
         QStringLiteral("standard"),
         qint64(header.magic),
         header.baseline_x10,
         header.phases,
         header.max_alt_cm,
         header.duration_s,
         header.record_count,
         header.velocity_apogee_cm,
         header.altitude_apogee_cm,
         entry.sample_count,
         0,
         entry.max_altitude_m,
         entry.max_velocity_ms,
         entry.flight_time_s,
         QStringLiteral("Kartal"),
         QStringLiteral("G40"),
         QStringLiteral("Aksaray"),
         QStringLiteral("rüzgârlı")});
}

} // namespace

class TestLogbookRates : public QObject {
    Q_OBJECT

private slots:
    void a_logbook_without_rates_keeps_its_flights_at_the_configured_rate()
    {
        QTemporaryDir data_dir;
        const QString dump_path = data_dir.filePath("eeprom_dump_20250101_120000.bin");
        const QByteArray dump = two_hertz_dump();
        QVERIFY(write_file(dump_path, dump));
        const auto written = write_logbook_without_rates(data_dir.path(), dump_path, dump, 2);
        QVERIFY2(!written, qPrintable(written.value_or("")));
        const QString database = data_dir.filePath(FlightLogbook::FILE_NAME);
        // Makes sure the starting point really is the old schema; otherwise the migration below
        // would prove nothing.
        QCOMPARE(stored_version(database), SCHEMA_WITHOUT_RATES);
        // The tool reads such a logbook, finds no rate, and leaves it as it is.
        QVERIFY(!stored_flight_rate_hz(data_dir.path(), dump));
        QCOMPARE(stored_version(database), SCHEMA_WITHOUT_RATES);

        // Opening runs the missing schema step and gives the old row the rate passed here.
        LogbookOpening opening = FlightLogbook::open(data_dir.path(), 2);
        QVERIFY2(opening.logbook, qPrintable(opening.error.value_or("")));
        // A plain migration loses nothing, so there is nothing to tell the user.
        QVERIFY(!opening.notice);
        QCOMPARE(stored_version(database), LOGBOOK_SCHEMA_VERSION);
        const FlightEntry flight = only_flight(*opening.logbook);
        QCOMPARE(flight.own.rocket, QStringLiteral("Kartal"));
        QCOMPARE(flight.own.place, QStringLiteral("Aksaray"));
        QCOMPARE(flight.own.notes, QStringLiteral("rüzgârlı"));
        // 57 steps of half a second, the same figure the old row already had.
        QCOMPARE(flight.flight_time_s, 28.5);
        QCOMPARE(opening.logbook->flight_rate_hz(dump), std::optional<double>(2.0));
        QCOMPARE(stored_flight_rate_hz(data_dir.path(), dump), std::optional<double>(2.0));

        // Shown again at the rate it took, nothing is rewritten.
        const RecordOutcome again =
            opening.logbook->record_flight(dump_path, dump, decoded_at(dump, 2), 2);
        QVERIFY(again.id);
        QVERIFY(!again.added);
        QVERIFY(!again.rate_changed);
    }

    void rates_left_unknown_by_a_stopped_migration_are_filled_on_opening()
    {
        QTemporaryDir data_dir;
        const QString dump_path = data_dir.filePath("eeprom_dump_20250101_120000.bin");
        const QByteArray dump = two_hertz_dump();
        QVERIFY(write_file(dump_path, dump));
        // Figures decoded at 200 Hz this time, to match the rate the logbook is opened with below.
        QVERIFY(!write_logbook_without_rates(data_dir.path(), dump_path, dump, 200));
        {
            // The step ran; the program stopped before the opening filled the rates in.
            LogbookConnection connection(data_dir.filePath(FlightLogbook::FILE_NAME),
                                         ConnectionMode::ReadWrite);
            // An empty result is success. The enclosing block closes this connection before the
            // logbook is opened.
            QVERIFY(!migrate_logbook(connection, SCHEMA_WITHOUT_RATES, LOGBOOK_RATES_VERSION));
        }
        // The rate column now exists but the row has no value in it, and the lookup must report
        // that as no rate.
        QVERIFY(!stored_flight_rate_hz(data_dir.path(), dump));

        auto logbook = FlightLogbook::open(data_dir.path(), 200).logbook;
        QVERIFY(logbook);
        QCOMPARE(logbook->flight_rate_hz(dump), std::optional<double>(200.0));
        // 57 / 200 = 0.285 s.
        QCOMPARE(only_flight(*logbook).flight_time_s, 57 / 200.0);
    }

    void a_flight_shown_at_another_rate_takes_it_with_its_figures_data()
    {
        QTest::addColumn<bool>("kept_dump_lost");
        QTest::newRow("kept dump in place") << false;
        QTest::newRow("kept dump gone, opened again from elsewhere") << true;
    }
    void a_flight_shown_at_another_rate_takes_it_with_its_figures()
    {
        QFETCH(bool, kept_dump_lost);
        QTemporaryDir data_dir;
        QTemporaryDir elsewhere;
        const QByteArray dump = two_hertz_dump();
        // Outside the data folder, so the logbook keeps a copy of its own, and the second data row
        // can delete that copy while this file remains.
        const QString outside = elsewhere.filePath("ucus.bin");
        QVERIFY(write_file(outside, dump));
        auto logbook = FlightLogbook::open(data_dir.path(), 200).logbook;
        QVERIFY(logbook);
        const RecordOutcome first =
            logbook->record_flight(outside, dump, decoded_at(dump, 200), 200);
        QVERIFY2(first.id, qPrintable(first.error));
        QVERIFY(first.added);
        // Recorded at 200 Hz first, so the row starts with a flight time of 0.285 s.
        QCOMPARE(only_flight(*logbook).flight_time_s, 57 / 200.0);
        QCOMPARE(logbook->flight_rate_hz(dump), std::optional<double>(200.0));
        // set_own_fields() returns an error, so "not" means it worked. The fields are filled to
        // show that a new rate leaves them alone.
        QVERIFY(!logbook->set_own_fields(*first.id, {"Şahin-2", "H128", "Tuz Gölü", "ilk"}));
        // Removes only the logbook's copy; the next recording still has the file outside to read
        // from.
        if (kept_dump_lost)
            QVERIFY(QFile::remove(only_flight(*logbook).dump_path));

        // The same bytes at 2 Hz must update the existing row: same id, nothing added, rate
        // changed.
        const RecordOutcome changed = logbook->record_flight(outside, dump, decoded_at(dump, 2), 2);
        QVERIFY2(changed.id, qPrintable(changed.error));
        QCOMPARE(*changed.id, *first.id);
        QVERIFY(!changed.added);
        QVERIFY(changed.rate_changed);
        const FlightEntry flight = only_flight(*logbook);
        QCOMPARE(flight.flight_time_s, 28.5);
        // The rate moves the samples in time but does not change how many there are.
        QCOMPARE(flight.sample_count, 58);
        QCOMPARE(flight.own.rocket, QStringLiteral("Şahin-2"));
        // The path is read from the updated row, so when the copy was deleted this shows that the
        // row points at an existing file again.
        QVERIFY(QFileInfo::exists(flight.dump_path));
        QCOMPARE(logbook->flight_rate_hz(dump), std::optional<double>(2.0));
        const QByteArray csv = logbook_csv({flight});
        // The CSV separates fields with semicolons and writes a decimal comma, so 28.5 s followed
        // by 58 samples reads "28,50;58".
        QVERIFY2(csv.contains(";28,50;58;"), csv.constData());

        // The rate stays with the flight after the logbook is closed, whatever the default.
        logbook.reset();
        logbook = FlightLogbook::open(data_dir.path(), 200).logbook;
        QVERIFY(logbook);
        QCOMPARE(logbook->flight_rate_hz(dump), std::optional<double>(2.0));
        QCOMPARE(only_flight(*logbook).flight_time_s, 28.5);
        QCOMPARE(stored_flight_rate_hz(data_dir.path(), dump), std::optional<double>(2.0));
    }

    void a_rebuilt_logbook_takes_the_configured_rate()
    {
        QTemporaryDir data_dir;
        const QByteArray dump = two_hertz_dump();
        // Only a dump lies in the folder, with no database, so opening has to build the row from
        // the file. The rate for it can then only be the one passed to open().
        QVERIFY(write_file(data_dir.filePath("eeprom_dump_20250101_120000.bin"), dump));
        auto logbook = FlightLogbook::open(data_dir.path(), 2).logbook;
        QVERIFY(logbook);
        QCOMPARE(only_flight(*logbook).flight_time_s, 28.5);
        QCOMPARE(logbook->flight_rate_hz(dump), std::optional<double>(2.0));
    }

    void the_lookup_knows_only_recorded_dumps_and_writes_nothing()
    {
        QTemporaryDir data_dir;
        const QByteArray dump = two_hertz_dump();
        const QString database = data_dir.filePath(FlightLogbook::FILE_NAME);
        // Asked first in a folder without a logbook, then in a folder that does not exist. Neither
        // may be created by the question.
        QVERIFY(!stored_flight_rate_hz(data_dir.path(), dump));
        QVERIFY(!QFileInfo::exists(database)); // no logbook is made by asking
        QVERIFY(!stored_flight_rate_hz(data_dir.filePath("yok"), dump));
        QVERIFY(!QFileInfo::exists(data_dir.filePath("yok")));

        {
            // Two flights at different rates share this logbook, so the lookup has to find the
            // rate by the dump's content; one answer for the whole folder would fail. The block
            // closes the logbook before the lookups.
            auto logbook = FlightLogbook::open(data_dir.path(), 200).logbook;
            QVERIFY(logbook);
            QVERIFY(record_dump_file(*logbook, data_dir.filePath("a.bin"), numbered_dump(1)).id);
            QVERIFY(logbook->record_flight(data_dir.filePath("b.bin"), dump, decoded_at(dump, 2), 2)
                        .id);
        }
        QCOMPARE(stored_flight_rate_hz(data_dir.path(), numbered_dump(1)),
                 std::optional<double>(200.0));
        QCOMPARE(stored_flight_rate_hz(data_dir.path(), dump), std::optional<double>(2.0));
        // Neither a valid dump that was never recorded nor an empty one may fall back to a default
        // rate.
        QVERIFY(!stored_flight_rate_hz(data_dir.path(), numbered_dump(2)));
        QVERIFY(!stored_flight_rate_hz(data_dir.path(), QByteArray()));
    }
};

QTEST_MAIN(TestLogbookRates)
#include "test_logbook_rates.moc"
