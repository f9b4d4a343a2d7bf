// A logbook opened on a thread of its own and taken by another: the taker gets a logbook whose
// connection is its own, with the settings, notices and progress lines of an opening in place.
#include "logbook/logbook_connection.h"
#include "logbook/logbook_opened_ahead.h"
#include "logbook/logbook_schema.h"
#include "logbook_fixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// The same timeout is read back from the taker's connection further down, which shows that the
// options travelled with the opening.
LogbookOptions window_options()
{
    LogbookOptions options;
    options.busy_timeout_ms = LogbookConnection::WINDOW_BUSY_TIMEOUT_MS;
    return options;
}

// The data folder as the row leaves it before the opening.
void prepare_folder(const QString &data_dir, const QString &state)
{
    // The state "new" matches no branch and leaves the folder empty, while "newer schema" passes
    // through two. A QVERIFY that fails in here leaves only this helper; Qt marks the test failed,
    // but the caller goes on.
    const QString path = QDir(data_dir).filePath(FlightLogbook::FILE_NAME);
    if (state == "kept flights" || state == "newer schema") {
        auto logbook = FlightLogbook::open(data_dir).logbook;
        QVERIFY(logbook);
        for (int number = 1; number <= 2; ++number)
            QVERIFY(record_dump_file(*logbook,
                                     QDir(data_dir).filePath(
                                         QString("eeprom_dump_2026010%1_000000.bin").arg(number)),
                                     numbered_dump(number))
                        .id);
    }
    if (state == "newer schema") {
        // The logbook above is closed by the end of its block, so the version is changed in a file
        // no one else holds. One more than LOGBOOK_SCHEMA_VERSION is enough to make it newer than
        // this program knows.
        LogbookConnection connection(path, ConnectionMode::ReadWrite);
        QVERIFY(!connection.execute(
            QString("PRAGMA user_version = %1").arg(LOGBOOK_SCHEMA_VERSION + 1)));
    }
    if (state == "not a database") {
        // This dump is what a rebuilt logbook can be made from, and the reason its row expects one
        // flight.
        QVERIFY(write_file(QDir(data_dir).filePath("eeprom_dump_20260101_000000.bin"),
                           numbered_dump(1)));
        QVERIFY(write_file(path, QByteArray(4096, 'x')));
    }
}

} // namespace

class TestLogbookOpenedAhead : public QObject {
    Q_OBJECT

private slots:
    void the_taker_gets_the_opening_with_a_connection_of_its_own_data();
    void the_taker_gets_the_opening_with_a_connection_of_its_own();
    void a_rebuild_s_progress_comes_back_with_the_outcome();
    void an_opening_never_taken_lets_go_of_the_folder();
};

// An empty `notice` means that no notice may come at all; otherwise it is a piece of text the
// notice must contain.
void TestLogbookOpenedAhead::the_taker_gets_the_opening_with_a_connection_of_its_own_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("flights");
    QTest::newRow("new folder") << "new" << false << "" << 0;
    QTest::newRow("kept flights") << "kept flights" << false << "" << 2;
    QTest::newRow("newer schema") << "newer schema" << true << "salt okunur" << 2;
    QTest::newRow("not a database") << "not a database" << false << "kenara alındı" << 1;
}

void TestLogbookOpenedAhead::the_taker_gets_the_opening_with_a_connection_of_its_own()
{
    QFETCH(QString, state);
    QFETCH(bool, read_only);
    QFETCH(QString, notice);
    QFETCH(int, flights);
    QTemporaryDir data_dir;
    prepare_folder(data_dir.path(), state);
    // Qt's list of connection names covers the whole process. It has to be empty at the start for
    // the count of one below to mean anything.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());

    LogbookOpenedAhead ahead(data_dir.path(), window_options());
    LogbookOpenedAhead::Outcome outcome = ahead.take();
    QVERIFY2(outcome.opening.logbook, qPrintable(outcome.opening.error.value_or("no error")));
    FlightLogbook &logbook = *outcome.opening.logbook;
    QCOMPARE(logbook.read_only(), read_only);
    QCOMPARE(outcome.opening.notice.has_value(), !notice.isEmpty());
    if (!notice.isEmpty())
        QVERIFY2(outcome.opening.notice->contains(notice), qPrintable(*outcome.opening.notice));
    QVERIFY(!outcome.opening.other_console);

    // The opening thread's connection is gone; the one left belongs to this thread (Qt hands a
    // connection by name only to the thread that made it).
    const QStringList names = QSqlDatabase::connectionNames();
    QCOMPARE(names.size(), 1);
    // The false keeps Qt from opening a closed connection here, so isOpen() reports the state in
    // which it was handed over.
    QSqlDatabase database = QSqlDatabase::database(names.first(), false);
    QVERIFY(database.isValid());
    QVERIFY(database.isOpen());

    // With the settings an opening gives its connection.
    const auto setting = [&database](const char *name) {
        QSqlQuery query(database);
        return query.exec(QString("PRAGMA %1").arg(name)) && query.next() ? query.value(0).toInt()
                                                                          : -1;
    };
    QCOMPARE(setting("trusted_schema"), 0);
    QCOMPARE(setting("busy_timeout"), LogbookConnection::WINDOW_BUSY_TIMEOUT_MS);

    const auto listed = logbook.listed_flights();
    QVERIFY(listed);
    QCOMPARE(listed->size(), flights);
    // Writes through the connection from the taker's thread. Dump 9 differs from dumps 1 and 2 of
    // the prepared folder, so it is a new flight; only a read-only logbook may refuse it.
    const RecordOutcome recorded = record_dump_file(
        logbook, data_dir.filePath("eeprom_dump_20260109_000000.bin"), numbered_dump(9));
    QCOMPARE(recorded.id.has_value(), !read_only);
}

void TestLogbookOpenedAhead::a_rebuild_s_progress_comes_back_with_the_outcome()
{
    QTemporaryDir data_dir;
    constexpr int dumps = 101; // one progress line after each hundred
    for (int number = 1; number <= dumps; ++number)
        QVERIFY(
            write_file(data_dir.filePath(
                           QString("eeprom_dump_20260101_%1.bin").arg(number, 6, 10, QChar('0'))),
                       numbered_dump(number)));
    LogbookOptions options = window_options();
    int told_directly = 0;
    // The counter has to stay at 0: the lines are collected in the outcome, and the caller's own
    // callback is not run for them.
    options.progress = [&told_directly](const QString &) { ++told_directly; };

    LogbookOpenedAhead ahead(data_dir.path(), options);
    LogbookOpenedAhead::Outcome outcome = ahead.take();
    QVERIFY(outcome.opening.logbook);
    QCOMPARE(outcome.progress, QStringList{"Uçuş defteri dökümlerden kuruluyor: 100 / 101"});
    QCOMPARE(told_directly, 0);
    // The last dump, past the only progress line, must be in the logbook as well.
    QCOMPARE(outcome.opening.logbook->listed_flights()->size(), dumps);
}

void TestLogbookOpenedAhead::an_opening_never_taken_lets_go_of_the_folder()
{
    QTemporaryDir data_dir;
    prepare_folder(data_dir.path(), "kept flights");
    {
        // Destroyed at once without take(), so the destructor alone has to deal with the opening,
        // whether or not it has finished by then.
        LogbookOpenedAhead ahead(data_dir.path(), window_options());
    }
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    // Its console lock went with it: the next console is alone in the folder.
    LogbookOpening next = FlightLogbook::open(data_dir.path());
    QVERIFY(next.logbook);
    QVERIFY(!next.other_console);
}

QTEST_GUILESS_MAIN(TestLogbookOpenedAhead)
#include "test_logbook_opened_ahead.moc"
