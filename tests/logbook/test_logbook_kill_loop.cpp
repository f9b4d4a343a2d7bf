/*
 * Starts real child processes that record flights into one logbook, then checks the database file
 * they leave behind. A child prints a flight's hash once it has recorded it, so the tests can
 * compare what was reported with what is stored. One test kills a child per round at a random
 * moment and carries the reported hashes over all rounds; the other lets two children run side by
 * side to their end. The database is inspected only after the children using it have ended.
 */
#include "logbook/flight_logbook.h"
#include "logbook/logbook_connection.h"

#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <random>

using namespace tavorin;

namespace {

// What a child printed: whether it had opened the logbook, and the hashes it had recorded.
struct ChildReport {
    bool ready = false;
    QSet<QString> recorded;
};

// Takes the whole output so far rather than the latest chunk, so a line split between two reads is
// complete on the next call. A line that is neither "ready" nor 64 bytes long is skipped, such as
// a hash cut short by a kill.
ChildReport report_of(const QByteArray &output)
{
    ChildReport report;
    for (const QByteArray &line : output.split('\n')) {
        if (line == "ready")
            report.ready = true;
        else if (line.size() == 64)
            report.recorded.insert(QString::fromLatin1(line));
    }
    return report;
}

// Integrity and contents as a plain SQLite connection sees them: no rebuild can hide damage.
struct DatabaseState {
    QString integrity;
    QSet<QString> hashes;
};

// A failed check gives a text other than "ok", and a failed query leaves `hashes` empty, which the
// callers see as lost flights once they expect any.
DatabaseState inspect(const QString &path)
{
    LogbookConnection connection(path, ConnectionMode::ReadWrite);
    DatabaseState state;
    QString error;
    state.integrity = connection.scalar("PRAGMA integrity_check", &error)
                          .value_or(QVariant("integrity_check failed: " + error))
                          .toString();
    QSqlQuery query(connection.database());
    if (query.exec("SELECT dump_sha256 FROM flights")) {
        while (query.next())
            state.hashes.insert(query.value(0).toString());
    }
    return state;
}

QStringList child_arguments(const QTemporaryDir &data, const QTemporaryDir &outside, int first,
                            int count)
{
    return {data.path(), outside.path(), QString::number(first), QString::number(count)};
}

} // namespace

class TestLogbookKillLoop : public QObject {
    Q_OBJECT

private slots:
    void killing_a_recording_never_loses_a_returned_flight();
    void two_processes_record_at_once();
};

void TestLogbookKillLoop::killing_a_recording_never_loses_a_returned_flight()
{
    constexpr int ROUNDS = 200;
    constexpr int LATEST_KILL_US = 12000;
    QTemporaryDir data;
    QTemporaryDir outside;
    const QString database = QDir(data.path()).filePath(FlightLogbook::FILE_NAME);
    // The fixed seed repeats the same delays from run to run; where a kill lands in the child's
    // work still varies.
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> kill_after_us(0, LATEST_KILL_US);
    QSet<QString> returned;
    int rounds_ready = 0;

    for (int round = 0; round < ROUNDS; ++round) {
        QProcess child;
        // Round 3 starts at 300000, so the rounds' number ranges lie far apart.
        child.start(TAVORIN_RECORDING_CHILD, child_arguments(data, outside, round * 100000, 0));
        QVERIFY(child.waitForStarted());
        // Most kills land while flights are recorded (after the first has returned, whatever
        // the machine's speed); every tenth while the logbook opens.
        QByteArray output;
        if (round % 10 != 0) {
            // The state check ends the wait if the child exits without having recorded anything.
            while (report_of(output).recorded.isEmpty() && child.state() == QProcess::Running) {
                child.waitForReadyRead(1000);
                output += child.readAllStandardOutput();
            }
        }
        QThread::usleep(static_cast<unsigned long>(kill_after_us(random)));
        child.kill();
        QVERIFY(child.waitForFinished());
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(errors.isEmpty(), errors.constData());
        // Hashes printed between the last read and the kill count as returned too, so the rest is
        // read before the report is made.
        output += child.readAllStandardOutput();
        const ChildReport report = report_of(output);
        rounds_ready += report.ready ? 1 : 0;
        // A flight returned in round 3 must still be stored after round 199. The check below runs
        // one way only, since a child may die after storing a flight and before printing it.
        returned.unite(report.recorded);

        const DatabaseState state = inspect(database);
        QCOMPARE(state.integrity, QString("ok"));
        for (const QString &hash : std::as_const(returned))
            QVERIFY2(state.hashes.contains(hash),
                     qPrintable(QString("round %1 lost %2").arg(round).arg(hash)));
    }
    qInfo("%d rounds, %d with the logbook open, %lld flights returned and kept", ROUNDS,
          rounds_ready, static_cast<long long>(returned.size()));
    // Rounds 0, 10 and so on to 190 may die before the logbook opens. The other 180 waited for a
    // hash, and 200 * 9 / 10 is 180.
    QVERIFY(rounds_ready >= ROUNDS * 9 / 10);
    QVERIFY(returned.size() >= ROUNDS * 9 / 10);

    LogbookOpening opening = FlightLogbook::open(data.path());
    QVERIFY(opening.logbook);
    QVERIFY(!opening.notice);
}

void TestLogbookKillLoop::two_processes_record_at_once()
{
    constexpr int EACH = 25;
    QTemporaryDir data;
    QTemporaryDir outside;
    QProcess first;
    QProcess second;
    first.start(TAVORIN_RECORDING_CHILD, child_arguments(data, outside, 0, EACH));
    second.start(TAVORIN_RECORDING_CHILD, child_arguments(data, outside, 1000, EACH));
    for (QProcess *child : {&first, &second}) {
        QVERIFY(child->waitForFinished(30000));
        QVERIFY2(child->exitCode() == 0, child->readAllStandardError().constData());
    }
    QSet<QString> recorded = report_of(first.readAllStandardOutput()).recorded;
    recorded.unite(report_of(second.readAllStandardOutput()).recorded);
    QCOMPARE(recorded.size(), 2 * EACH);
    const DatabaseState state = inspect(QDir(data.path()).filePath(FlightLogbook::FILE_NAME));
    QCOMPARE(state.integrity, QString("ok"));
    // Both children ended by themselves, so unlike after a kill a stored flight that nobody
    // printed fails the test as well.
    QCOMPARE(state.hashes, recorded);
}

QTEST_GUILESS_MAIN(TestLogbookKillLoop)
#include "test_logbook_kill_loop.moc"
