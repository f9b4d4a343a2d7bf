// Faults made for real on the logbook: a disk filled until it refuses, a folder that cannot be
// written, two consoles starting at once on a damaged file. Afterwards every field the flier
// wrote before the fault is in the live logbook or in a file kept aside, and the live logbook
// passes integrity_check. What needs root (mounting, another user) is skipped without it.
#include "logbook/flight_logbook.h"
#include "logbook/logbook_connection.h"
#include "logbook_fixture.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// An exit_code of -1 stands for a program that gave no code of its own: it crashed, ran past the
// time limit or did not start. A plain non-zero code is the program's own answer, so callers tell
// the cases apart by the code and the text together.
struct Ran {
    int exit_code = -1;
    QString output;
};

Ran run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The recording child prints its notices to stdout and its failures to stderr; merged, both
    // can be looked for in the one output string.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False also when the program could not be started, so that case too comes back as -1 with
    // this text. A program still running is killed as `process` goes out of scope.
    if (!process.waitForFinished(30000))
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    // QProcess gives no meaningful exitCode() after a crash, hence the check of exitStatus()
    // first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// A small tmpfs of its own, unmounted again at the end; `reason` says why there is none.
class SmallDisk {
public:
    // Does not throw when the mount fails. Callers must ask mounted() before using path(): without
    // the mount, path() leads into an ordinary temporary folder, and fill_disk() would then write
    // to the real disk.
    explicit SmallDisk(int size_kib)
    {
        if (::geteuid() != 0) {
            reason_ = "mounting a tmpfs needs root";
            return;
        }
        const Ran mounted = run("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(size_kib),
                                          "tavorin-test", point_.path()});
        if (mounted.exit_code != 0)
            reason_ = "mount -t tmpfs failed: " + mounted.output.trimmed();
        mounted_ = mounted.exit_code == 0;
    }
    // The body runs before the members are destroyed, so the tmpfs is gone before point_ removes
    // its folder. The -l detaches it even while a file on it is still open, as after a check that
    // left the test early.
    ~SmallDisk()
    {
        if (mounted_)
            run("umount", {"-l", point_.path()});
    }
    // Each object owns one mount; a copy would unmount it a second time.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString reason() const { return reason_; }
    QString path(const QString &name) const { return point_.filePath(name); }
    // Takes "ro" or "rw" and changes the mount in place, keeping its files. Linux refuses "ro"
    // while a file there is open for writing, so the logbook must be closed first.
    bool remount(const QString &mode) const
    {
        return run("mount", {"-o", "remount," + mode, point_.path()}).exit_code == 0;
    }

private:
    QTemporaryDir point_;
    bool mounted_ = false;
    QString reason_;
};

// Records `count` flights with own fields; returns every field text written.
QStringList fill_logbook(FlightLogbook &logbook, const QString &data_dir, int first, int count)
{
    // A flight adds its four texts only when both the recording and the edit went through;
    // set_own_fields() returns an error or nothing. A caller that needs them all has to check the
    // size itself, as 20 flights should give 80 texts.
    QStringList fields;
    for (int number = first; number < first + count; ++number) {
        // The number is padded to six digits: 7 gives eeprom_dump_20260501_000007.bin.
        const QString path = QDir(data_dir).filePath(
            QString("eeprom_dump_20260501_%1.bin").arg(number, 6, 10, QChar('0')));
        const RecordOutcome outcome = record_dump_file(logbook, path, numbered_dump(number));
        if (!outcome.id)
            continue;
        // The flight's number is in each text, so a text reported missing names its flight.
        const OwnFields own{QString("Roket-%1").arg(number), QString("Motor-%1").arg(number),
                            QString("Yer-%1").arg(number), QString("Not-%1").arg(number)};
        if (!logbook.set_own_fields(*outcome.id, own))
            fields << own.rocket << own.motor << own.place << own.notes;
    }
    return fields;
}

// Every field text, looked for in the live logbook (through SQL) and, failing that, in the
// bytes of each file kept aside. The fields not found.
QStringList missing_fields(const QString &data_dir, const QStringList &fields)
{
    // The live logbook is matched by whole column values, the files kept aside by raw bytes. If
    // the query fails, `found` stays empty and the fields must all turn up in the files kept
    // aside.
    QSet<QString> found;
    {
        LogbookConnection connection(QDir(data_dir).filePath(FlightLogbook::FILE_NAME),
                                     ConnectionMode::ReadOnly);
        // Declared after the connection and so destroyed before it; Qt wants no query left on a
        // connection that is being removed.
        QSqlQuery query(connection.database());
        if (query.exec("SELECT rocket, motor, place, notes FROM flights")) {
            while (query.next()) {
                for (int column = 0; column < 4; ++column)
                    found.insert(query.value(column).toString());
            }
        }
    }
    QByteArray kept_aside;
    // SQLite in WAL mode can hold committed rows that are only in the -wal file, so it is searched
    // too. Where there is none, read_file() gives empty bytes and nothing is added.
    for (const QString &bad : FlightLogbook::bad_files(data_dir))
        kept_aside += read_file(bad) + read_file(bad + "-wal");
    QStringList missing;
    for (const QString &field : fields) {
        if (!found.contains(field) && !kept_aside.contains(field.toUtf8()))
            missing.append(field);
    }
    return missing;
}

// The dumps kept in the flights folder whose bytes are not the ones their name's hash
// prefix says (a copy cut short by the full disk).
QStringList dumps_not_whole(const QString &data_dir)
{
    QStringList cut;
    const QDir flights(QDir(data_dir).filePath("flights"));
    for (const QString &name : flights.entryList({"*.bin"}, QDir::Files)) {
        // The prefix is what stands between the first underscore and the next dot or underscore:
        // a_3f9c.bin gives 3f9c. It is compared with toHex(), which writes lower-case digits.
        const QString hash_prefix = name.section('_', 1, 1).section('.', 0, 0);
        const QByteArray sha256 =
            QCryptographicHash::hash(read_file(flights.filePath(name)), QCryptographicHash::Sha256)
                .toHex();
        if (!sha256.startsWith(hash_prefix.toLatin1()))
            cut.append(name);
    }
    return cut;
}

// SQLite answers "ok" for a sound file and otherwise describes the damage. When the query itself
// fails its error text is returned instead, so a failed comparison shows the cause in either case.
QString integrity(const QString &data_dir)
{
    LogbookConnection connection(QDir(data_dir).filePath(FlightLogbook::FILE_NAME),
                                 ConnectionMode::ReadOnly);
    QString error;
    return connection.scalar("PRAGMA integrity_check", &error).value_or(error).toString();
}

// Writes a filler file until the disk refuses; whether it did.
bool fill_disk(const QString &path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    // The flush after each block matters: QFile buffers writes, and a refusal by the disk could
    // otherwise go unseen. The bound is 1048576 blocks of 4096 bytes, 4 GiB, after which the disk
    // counts as never having refused. The filler stays behind for the caller to remove.
    for (int written = 0; written < 1 << 20; ++written) {
        if (filler.write(block) != block.size() || !filler.flush())
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test: it
// fills the table for the slot of the same name, which then runs once per row.
class TestLogbookFaults : public QObject {
    Q_OBJECT

private slots:
    void a_full_disk_costs_no_field();
    void a_read_only_folder_is_only_read();
    void a_logbook_of_another_user_is_only_read();
    void two_consoles_start_at_once_on_a_damaged_logbook_data();
    void two_consoles_start_at_once_on_a_damaged_logbook();
};

// Goes through three stages on one disk: fields written while there is room, recordings and edits
// on the full disk, then openings before and after room is made again. The fields from the first
// stage are compared only at the end, so they have to outlast all of it.
void TestLogbookFaults::a_full_disk_costs_no_field()
{
    SmallDisk disk(1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString data_dir = disk.path("veri");
    QStringList fields;
    {
        auto logbook = FlightLogbook::open(data_dir).logbook;
        QVERIFY(logbook);
        fields = fill_logbook(*logbook, data_dir, 1, 20);
        // Makes sure that the later search covers all 20 flights with four fields each, and not a
        // shorter list left by failed recordings.
        QCOMPARE(fields.size(), 80);
        // The disk fills while the window runs: recording and editing fail, and say why.
        QVERIFY(fill_disk(disk.path("dolgu")));
        QStringList failures;
        QTemporaryDir elsewhere; // the dumps come from another disk
        // Numbers 100 to 139 do not meet the 1 to 20 recorded above, so each dump is a new flight.
        // With 400 samples instead of 20 each also needs more room.
        for (int number = 100; number < 140; ++number) {
            const RecordOutcome outcome =
                record_dump_file(*logbook, elsewhere.filePath(QString("ucus_%1.bin").arg(number)),
                                 numbered_dump(number, 400));
            if (!outcome.id)
                failures << outcome.error;
            // Reading has to go on working while writes are refused.
            const auto flights = logbook->listed_flights();
            QVERIFY(flights && !flights->isEmpty());
            // The note is 9 characters repeated 2000 times, 18000 in all, which takes more than
            // four blocks of 4096 bytes.
            if (const auto error = logbook->set_own_field(flights->first().id, OwnField::Notes,
                                                          QString("uzun not ").repeated(2000)))
                failures << *error;
        }
        QVERIFY(!failures.isEmpty());
        // SQLite's refusals are told in Turkish first.
        QVERIFY2(failures.filter(QRegularExpression("^disk dolu: ")).size() > 0,
                 qPrintable(failures.join('\n')));
        // A copy that ran out of room must not stay in the flights folder under the name of a
        // whole dump.
        QCOMPARE(dumps_not_whole(data_dir), QStringList());
    }
    // Started again on the full disk: the file is left as it is, nothing is moved aside.
    for (int start = 0; start < 3; ++start) {
        LogbookOpening opening = FlightLogbook::open(data_dir);
        // Both results are accepted here, a logbook or a refusal, but a refusal has to say that
        // the file was left as it is. A full disk must not be taken for damage, so no start may
        // put a file aside.
        if (!opening.logbook)
            QVERIFY2(opening.error && opening.error->contains("olduğu gibi bırakıldı"),
                     qPrintable(opening.error.value_or("")));
        QVERIFY(FlightLogbook::bad_files(data_dir).isEmpty());
    }
    QVERIFY(QFile::remove(disk.path("dolgu")));
    LogbookOpening opening = FlightLogbook::open(data_dir);
    QVERIFY2(opening.logbook, qPrintable(opening.error.value_or("")));
    // With room again the opening has to be an ordinary one, with nothing to tell the flier.
    QVERIFY(!opening.notice);
    QCOMPARE(missing_fields(data_dir, fields), QStringList());
    QVERIFY(FlightLogbook::bad_files(data_dir).isEmpty());
    QCOMPARE(integrity(data_dir), QString("ok"));
}

void TestLogbookFaults::a_read_only_folder_is_only_read()
{
    SmallDisk disk(4096);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString data_dir = disk.path("veri");
    QStringList fields;
    {
        auto logbook = FlightLogbook::open(data_dir).logbook;
        QVERIFY(logbook);
        fields = fill_logbook(*logbook, data_dir, 1, 10);
    }
    // Read after the block above has closed the logbook, so these are the bytes of a file at rest.
    // Closing it also lets the remount below go through.
    const QByteArray before = read_file(QDir(data_dir).filePath(FlightLogbook::FILE_NAME));
    // Root writes through any permission bits; a read-only mount stops even root.
    QVERIFY(disk.remount("ro"));
    {
        LogbookOpening opening = FlightLogbook::open(data_dir);
        QVERIFY2(opening.logbook, qPrintable(opening.error.value_or("")));
        QVERIFY(opening.logbook->read_only());
        QVERIFY(opening.notice);
        // The notice has to name the owner of the files, which is root because SmallDisk mounts
        // only for root.
        QVERIFY2(opening.notice->contains("salt okunur") && opening.notice->contains("root"),
                 qPrintable(*opening.notice));
        const auto flights = opening.logbook->listed_flights();
        QVERIFY(flights);
        QCOMPARE(flights->size(), 10);
        const auto refused =
            opening.logbook->set_own_field(flights->first().id, OwnField::Rocket, "x");
        QVERIFY(refused);
        // SQLite's own English wording must not reach the flier; the refusal has to be the
        // logbook's.
        QVERIFY2(!refused->contains("readonly"), qPrintable(*refused));
    }
    QVERIFY(disk.remount("rw"));
    // Compared before the next opening, which may write to the file again.
    QCOMPARE(read_file(QDir(data_dir).filePath(FlightLogbook::FILE_NAME)), before);
    QVERIFY(FlightLogbook::open(data_dir).logbook);
    QCOMPARE(missing_fields(data_dir, fields), QStringList());
    QVERIFY(FlightLogbook::bad_files(data_dir).isEmpty());
    QCOMPARE(integrity(data_dir), QString("ok"));
}

void TestLogbookFaults::a_logbook_of_another_user_is_only_read()
{
    if (::geteuid() != 0)
        QSKIP("running a console as another user needs root");
    QTemporaryDir data;
    QTemporaryDir outside;
    // QTemporaryDir makes its folder for the owner alone. Others get reading and entry here, so
    // the child can reach the logbook, but no right to write.
    QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(outside.path(), QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                              QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner);
    QStringList fields;
    {
        auto logbook = FlightLogbook::open(data.path()).logbook;
        fields = fill_logbook(*logbook, data.path(), 1, 5);
    }
    const QString path = data.filePath(FlightLogbook::FILE_NAME);
    const QByteArray before = read_file(path);
    // As a run with sudo leaves it: root's files, and the flier's console as nobody.
    const Ran child =
        run("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", TAVORIN_RECORDING_CHILD,
                        data.path(), outside.path(), "500", "1"});
    if (child.exit_code == -1 && child.output.contains("did not finish"))
        QFAIL("the console as nobody hung");
    // A message from setpriv itself means the console was not started as the other user, so there
    // is nothing to judge and the test is skipped.
    if (child.output.contains("setpriv:"))
        QSKIP(qPrintable("setpriv cannot switch user here: " + child.output.trimmed()));
    // The child prints its notices before it records anything, so they are in the output even when
    // it ends with a failure.
    QVERIFY2(child.output.contains("notice: ") && child.output.contains("salt okunur") &&
                 child.output.contains("sahibi: root"),
             qPrintable(child.output));
    QVERIFY2(!child.output.contains("readonly database"), qPrintable(child.output));
    QCOMPARE(child.exit_code, 1); // its recording was refused, in Turkish
    QCOMPARE(read_file(path), before);
    QCOMPARE(missing_fields(data.path(), fields), QStringList());
    QVERIFY(FlightLogbook::bad_files(data.path()).isEmpty());
    QCOMPARE(integrity(data.path()), QString("ok"));

    // A logbook nobody may read (chmod 000) is no damage: left alone, no logbook for the run.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    const Ran unreadable =
        run("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", TAVORIN_RECORDING_CHILD,
                        data.path(), outside.path(), "600", "1"});
    // The child exits with 1 for a failed opening and for a failed recording alike; only the text
    // shows that the opening was what stopped it.
    QVERIFY2(unreadable.exit_code == 1 && unreadable.output.contains("olduğu gibi bırakıldı"),
             qPrintable(unreadable.output));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QCOMPARE(read_file(path), before);
    QVERIFY(FlightLogbook::bad_files(data.path()).isEmpty());
    QCOMPARE(missing_fields(data.path(), fields), QStringList());
}

// `damage` chooses the branch that spoils the file, and `rounds` how often the whole race is run
// again from a new folder.
void TestLogbookFaults::two_consoles_start_at_once_on_a_damaged_logbook_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("rounds");
    QTest::newRow("not a database") << "garbage" << 30;
    QTest::newRow("corrupt page") << "page" << 10;
    QTest::newRow("schema mismatch") << "schema" << 10;
    QTest::newRow("planted trigger") << "trigger" << 10;
}

// Each round fills a logbook, damages it while no one has it open, lets two children open it
// together, and then checks that the damaged file was put aside once and the live one has all the
// flights.
void TestLogbookFaults::two_consoles_start_at_once_on_a_damaged_logbook()
{
    QFETCH(QString, damage);
    QFETCH(int, rounds);
    constexpr int FLIGHTS = 12;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir data;
        QTemporaryDir outside;
        const QString path = data.filePath(FlightLogbook::FILE_NAME);
        QStringList fields;
        {
            auto logbook = FlightLogbook::open(data.path()).logbook;
            // Round 2 records 200 to 211 here, and its children 250, 251, 270 and 271. No number
            // is used twice in a round, so the final count can be exact.
            fields = fill_logbook(*logbook, data.path(), round * 100, FLIGHTS);
        }
        if (damage == "garbage") {
            // This replaces the whole database, so the field texts are written into the garbage
            // itself. missing_fields() can then find them in the file kept aside, even though no
            // row is left to read.
            QVERIFY(write_file(path, "bozuk " + fields.join(' ').toUtf8()));
        } else if (damage == "page") {
            // The hash index's root page, which holds no field of the flier's.
            int root_page = 0;
            {
                LogbookConnection connection(path, ConnectionMode::ReadOnly);
                root_page =
                    connection.scalar("SELECT rootpage FROM sqlite_master WHERE type = 'index'")
                        .value_or(0)
                        .toInt();
            }
            // SQLite numbers pages from 1, and page 1 holds the file header and the schema table.
            // The check also catches the 0 that stands for a failed query.
            QVERIFY(root_page > 1);
            QByteArray bytes = read_file(path);
            // Page n starts at byte (n - 1) * 4096: a root page of 3 covers bytes 8192 to 12287.
            // As many bytes go in as come out, so the other pages stay where they were.
            bytes.replace((root_page - 1) * 4096, 4096, QByteArray(4096, '\x5A'));
            QVERIFY(write_file(path, bytes));
        } else {
            LogbookConnection connection(path, ConnectionMode::ReadWrite);
            // Both statements leave a sound database with the flier's rows in it; only its schema
            // is not the expected one. The trigger would overwrite the notes at each new flight if
            // it were left to run.
            const QString sql = damage == "schema"
                                    ? "ALTER TABLE flights RENAME TO ucuslar"
                                    : "CREATE TRIGGER t AFTER INSERT ON flights BEGIN "
                                      "UPDATE flights SET notes = 'ele geçirildi'; END";
            QVERIFY(!connection.execute(sql));
        }
        // The connections above are closed by now, so these are the bytes the children find.
        const QByteArray damaged = read_file(path);

        QProcess first;
        QProcess second;
        // Both are started before either is waited for, so that their openings can overlap. Each
        // records an even number, written in the data folder, and then an odd one, written outside
        // it.
        first.start(TAVORIN_RECORDING_CHILD,
                    {data.path(), outside.path(), QString::number(round * 100 + 50), "2"});
        second.start(TAVORIN_RECORDING_CHILD,
                     {data.path(), outside.path(), QString::number(round * 100 + 70), "2"});
        for (QProcess *child : {&first, &second}) {
            QVERIFY(child->waitForFinished(30000));
            // Exit code 0 means that the child opened the logbook and that both its recordings
            // succeeded.
            QVERIFY2(child->exitCode() == 0, child->readAllStandardError().constData());
        }
        const QStringList bad = FlightLogbook::bad_files(data.path());
        // A second file here would mean that one console had put aside the logbook the other had
        // just rebuilt.
        QVERIFY2(bad.size() == 1,
                 qPrintable(QString("round %1: %2").arg(round).arg(bad.join(", "))));
        QVERIFY2(read_file(bad.first()) == damaged, qPrintable(QString("round %1").arg(round)));
        QCOMPARE(missing_fields(data.path(), fields), QStringList());
        QCOMPARE(integrity(data.path()), QString("ok"));
        LogbookConnection live(path, ConnectionMode::ReadOnly);
        // The 12 flights from before the damage and two from each child, 16 in all.
        QCOMPARE(live.scalar("SELECT count(*) FROM flights")->toInt(), FLIGHTS + 4);
        // No flight in the live logbook may carry the trigger's text, which would show that it had
        // run there.
        QCOMPARE(live.scalar("SELECT count(*) FROM flights WHERE notes = 'ele geçirildi'")->toInt(),
                 0);
    }
}

QTEST_GUILESS_MAIN(TestLogbookFaults)
#include "test_logbook_faults.moc"
