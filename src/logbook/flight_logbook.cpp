/*
 * Opens the SQLite logbook of a data folder and runs its reads and writes through one connection.
 * open() makes the folder, tries for the presence lock, takes the setup lock and probes the file;
 * the state found decides whether the logbook is opened for writing, opened read only, left alone,
 * or moved aside and rebuilt from the dumps. After that the methods share connection_ and hand the
 * SQL to the row functions, with a WriteTransaction around the writes. Between
 * release_connection() and a successful connect_on_this_thread() there is no connection to read or
 * write with.
 */
#include "logbook/flight_logbook.h"

#include "common/exclusive_file_lock.h"
#include "logbook/flight_rate_rows.h"
#include "logbook/flight_rows.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_probe.h"
#include "logbook/logbook_schema.h"
#include "logbook/sqlite_failure.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace tavorin {

const QString FlightLogbook::FILE_NAME = QStringLiteral("logbook.sqlite");

namespace {

// Held around look, move aside and create, so two consoles starting at once never both judge
// and move the same file.
const QString SETUP_LOCK_NAME = QStringLiteral("logbook.sqlite.lock");
// Held for a console's life: a second console on the same folder is told so.
const QString PRESENCE_LOCK_NAME = QStringLiteral("console.lock");
// Looking at and creating a logbook takes milliseconds; a holder this slow is stuck. (A console
// that died holding it has let go with its handles.)
constexpr int SETUP_LOCK_WAIT_MS = 15000;
// At 5 ms a pause, the default busy timeout of 5000 ms leaves room for at most about 1000 tries.
constexpr unsigned long JOURNAL_MODE_RETRY_MS = 5;

// FULL makes a returned commit survive a power cut, not only a killed process. Each connection's
// own setting.
std::optional<QString> sync_commits_fully(LogbookConnection &connection)
{
    return connection.execute(QStringLiteral("PRAGMA synchronous = FULL"));
}

// WAL keeps readers and the one writer apart across processes.
std::optional<QString> configure_for_writing(LogbookConnection &connection)
{
    // Changing the journal mode needs the file to itself, and SQLite does not wait for that
    // through the busy timeout, so the change is tried again for as long as the timeout.
    QString error;
    std::optional<QVariant> mode;
    QElapsedTimer waited;
    waited.start();
    // Ends when a mode comes back, when the failure is something other than busy, or when the time
    // is up. The clock is looked at after a try, so even a timeout of 0 gets one.
    while (!(mode = connection.scalar(QStringLiteral("PRAGMA journal_mode = WAL"), &error)) &&
           connection.last_failure_busy() && waited.elapsed() < connection.busy_timeout_ms())
        QThread::msleep(JOURNAL_MODE_RETRY_MS);
    if (!mode)
        return error;
    if (mode->toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("WAL günlüğü açılamadı (%1)").arg(mode->toString());
    return sync_commits_fully(connection);
}

QString busy_error(const QString &reason)
{
    return QStringLiteral("uçuş defteri başka bir konsolda meşgul (%1)").arg(reason);
}

QString left_alone_error(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call, so a "%2" inside the path stays as it is and is not
    // filled with the reason.
    return QStringLiteral("%1 olduğu gibi bırakıldı, bu oturumda uçuş defteri tutulmayacak (%2)")
        .arg(path, reason);
}

// Waits 0 ms, so a second console is not held up. Null means the lock was not had, for whatever
// reason; only a lock held by another console fills other_console, and neither case stops the
// opening.
std::unique_ptr<ExclusiveFileLock> claim_presence(const QString &data_dir, LogbookOpening &opening)
{
    auto presence =
        std::make_unique<ExclusiveFileLock>(QDir(data_dir).filePath(PRESENCE_LOCK_NAME), 0);
    if (presence->held())
        return presence;
    if (presence->outcome() == ExclusiveFileLock::Outcome::HeldByAnother)
        opening.other_console =
            QStringLiteral("Bu veri klasöründe (%1) başka bir konsol da açık; iki konsol aynı "
                           "uçuş defterine yazar, birinin değişiklikleri ötekinde listeyi "
                           "yenileyince görünür.")
                .arg(QDir::toNativeSeparators(data_dir));
    return nullptr;
}

} // namespace

// archive_ is built from the member data_dir_, because the parameter has been moved from by then.
// This relies on data_dir_ being declared before archive_ in the class.
FlightLogbook::FlightLogbook(QString data_dir, std::unique_ptr<LogbookConnection> connection,
                             bool read_only)
    : data_dir_(std::move(data_dir)), archive_(data_dir_), connection_(std::move(connection)),
      read_only_(read_only)
{
}

// Defined here because the header only forward-declares the lock and connection classes, and
// unique_ptr needs the whole type to delete one.
FlightLogbook::~FlightLogbook() = default;

QString FlightLogbook::file_path() const
{
    return QDir(data_dir_).filePath(FILE_NAME);
}

// Notes the mode and timeout before the connection goes, as connect_on_this_thread() opens the
// next one with them. A second call returns early and keeps the values noted by the first.
void FlightLogbook::release_connection()
{
    if (!connection_)
        return;
    released_mode_ = connection_->mode();
    released_busy_timeout_ms_ = connection_->busy_timeout_ms();
    connection_.reset();
}

// Does nothing while a connection exists, so the old thread must have released its own first. The
// new connection is stored only once it is open and its sync setting is made; after a failure
// connection_ stays null and the call can be repeated.
std::optional<QString> FlightLogbook::connect_on_this_thread()
{
    if (connection_)
        return std::nullopt;
    auto connection =
        std::make_unique<LogbookConnection>(file_path(), released_mode_, released_busy_timeout_ms_);
    std::optional<QString> error = connection->open_error();
    // The journal mode stays in the file; how hard a commit syncs does not.
    if (!error && !read_only_)
        error = sync_commits_fully(*connection);
    if (error)
        return error;
    connection_ = std::move(connection);
    return std::nullopt;
}

QStringList FlightLogbook::bad_files(const QString &data_dir)
{
    const QDir folder(data_dir);
    QStringList paths;
    // The pattern needs something between the file name and ".bad", so the logbook in use and its
    // lock file do not match.
    for (const QString &name :
         folder.entryList({FILE_NAME + QStringLiteral(".*.bad")}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

// The other options keep their defaults: a busy timeout of 5000 ms and no progress callback.
LogbookOpening FlightLogbook::open(const QString &data_dir, double frequency_hz)
{
    LogbookOptions options;
    options.frequency_hz = frequency_hz;
    return open(data_dir, options);
}

// An opening that gives no logbook carries an error text. A returned logbook may come with a
// notice, and other_console may be set in either case once the folder exists.
LogbookOpening FlightLogbook::open(const QString &data_dir, const LogbookOptions &options)
{
    LogbookOpening opening;
    if (!QDir().mkpath(data_dir)) {
        opening.error = QStringLiteral("%1 klasörü oluşturulamadı").arg(data_dir);
        return opening;
    }
    std::unique_ptr<ExclusiveFileLock> presence = claim_presence(data_dir, opening);
    const QString path = QDir(data_dir).filePath(FILE_NAME);
    // Hands the presence lock to the logbook, so it is held as long as the logbook lives; having
    // been moved out, it can be handed over only once. The constructor is private, which is why
    // make_unique is not used.
    const auto opened = [&](std::unique_ptr<LogbookConnection> connection, bool read_only) {
        opening.logbook.reset(new FlightLogbook(data_dir, std::move(connection), read_only));
        opening.logbook->presence_ = std::move(presence);
    };

    // Held until open() returns, so migrating an existing file is covered too, or until the
    // release() further down when a new file has been created.
    ExclusiveFileLock setup(QDir(data_dir).filePath(SETUP_LOCK_NAME), SETUP_LOCK_WAIT_MS);
    // A folder this user cannot write has nothing to move aside or create: no lock is needed.
    if (setup.outcome() == ExclusiveFileLock::Outcome::HeldByAnother) {
        opening.error = QStringLiteral("uçuş defteri başka bir konsolda hazırlanıyor");
        return opening;
    }
    const bool writable = logbook_file_writable(path);
    Probe probe = probe_logbook_file(path, writable, options.busy_timeout_ms);

    // A locked file says nothing about its contents, so it is reported as busy before any branch
    // that could move it aside.
    if (probe.state == FileState::Busy) {
        opening.error = busy_error(probe.reason);
        return opening;
    }
    if (probe.state == FileState::Unusable) {
        opening.error = left_alone_error(path, probe.reason);
        return opening;
    }
    // Comes before the writable check: a newer schema is opened read only even when this user
    // could write the file.
    if (probe.state == FileState::Newer) {
        opened(std::move(probe.connection), true);
        opening.notice =
            QStringLiteral("Uçuş defteri (%1) bu programdan yeni bir sürümle "
                           "yazılmış (şema %2); salt okunur açıldı, değiştirilmeyecek.")
                .arg(FILE_NAME)
                .arg(probe.version);
        return opening;
    }
    // Each path through this block returns, so the code below it can count on a file that may be
    // written, moved or created.
    if (!writable) {
        if (probe.state == FileState::Usable) {
            opened(std::move(probe.connection), true);
            opening.notice = QStringLiteral("Uçuş defteri (%1) bu kullanıcıyla yazılamıyor "
                                            "(dosyanın sahibi: %2); salt okunur açıldı, "
                                            "roket, motor, yer ve not alanları değiştirilemez.")
                                 .arg(path, QFileInfo(path).owner());
            return opening;
        }
        const QString reason =
            probe.state == FileState::Damaged
                ? QStringLiteral("dosya bozuk ama kenara alınamıyor: %1").arg(probe.reason)
                : QStringLiteral("veri klasörüne yazılamıyor");
        opening.error = left_alone_error(path, reason);
        return opening;
    }
    // The order matters: the migration starts from the version the probe found and has to be done
    // before the rates are filled, since an older schema has no place for them.
    if (probe.state == FileState::Usable) {
        std::optional<QString> error = configure_for_writing(*probe.connection);
        if (!error)
            error = migrate_logbook(*probe.connection, probe.version);
        // Also after a migration whose fill did not happen (the program stopped between them).
        if (!error)
            error = fill_unknown_rates(*probe.connection, options.frequency_hz);
        if (!error) {
            opened(std::move(probe.connection), false);
            return opening;
        }
        // The code is read while the connection that failed still exists. Busy and other failures
        // leave the file where it is; only a code that means damage goes on to the move below.
        const int code = probe.connection->last_failure_code();
        if (sqlite_code_means_busy(code)) {
            opening.error = busy_error(*error);
            return opening;
        }
        if (!sqlite_code_means_damage(code)) {
            opening.error = left_alone_error(path, *error);
            return opening;
        }
        // Assigning a null connection closes the old one, and the error text becomes the reason
        // given in the notice at the end.
        probe = {FileState::Damaged, nullptr, probe.version, *error};
    }

    // Set only when a file was moved aside; the notices below use it to tell a replaced logbook
    // from one that is merely new.
    std::optional<QString> bad_path;
    if (probe.state == FileState::Damaged) {
        // The file must not be open here while it is renamed.
        probe.connection.reset();
        QString error;
        // If the move fails, opening stops, so nothing new is created over the damaged file.
        bad_path = move_logbook_aside(path, QDateTime::currentDateTime(), &error);
        if (!bad_path) {
            opening.error = error;
            return opening;
        }
    }
    // The probe may have left a connection that can be used as it is; after damage there is none,
    // and a new one is opened on the path.
    std::unique_ptr<LogbookConnection> connection = std::move(probe.connection);
    if (!connection)
        connection = std::make_unique<LogbookConnection>(path, ConnectionMode::ReadWrite,
                                                         options.busy_timeout_ms);
    std::optional<QString> error = connection->open_error();
    if (!error)
        error = configure_for_writing(*connection);
    // Version 0 stands for a logbook with nothing in it yet, so the schema is built from the
    // start.
    if (!error)
        error = migrate_logbook(*connection, 0);
    // A failure on the new file is only reported. It is not moved aside in turn, whatever the code
    // says.
    if (error) {
        opening.error = sqlite_code_means_busy(connection->last_failure_code())
                            ? busy_error(*error)
                            : left_alone_error(path, *error);
        return opening;
    }
    setup.release(); // the new file is whole; the rebuild is ordinary writing
    opened(std::move(connection), false);
    const Rebuilt rebuilt = opening.logbook->rebuild_from_dumps(options);
    // Each part starts with "; " because it follows the flight count inside the notice's brackets:
    // 12 recorded, 2 skipped and 1 doubtful read as "12 uçuş; 2 dosya ...; 1 döküm ...".
    QString skipped =
        rebuilt.skipped == 0
            ? QString()
            : QStringLiteral("; %1 dosya okunmadı (düz dosya değil ya da 64 MiB'den büyük)")
                  .arg(rebuilt.skipped);
    if (rebuilt.doubtful > 0)
        skipped += QStringLiteral("; %1 döküm altimetre dökümüne benzemediği için alınmadı")
                       .arg(rebuilt.doubtful);
    if (rebuilt.error)
        opening.notice =
            QStringLiteral("Uçuş defteri dökümlerden kurulamadı: %1").arg(*rebuilt.error);
    else if (!bad_path && (rebuilt.skipped > 0 || rebuilt.doubtful > 0))
        opening.notice = QStringLiteral("Uçuş defteri veri klasöründeki dökümlerden kuruldu "
                                        "(%1 uçuş%2).")
                             .arg(rebuilt.recorded)
                             .arg(skipped);
    if (bad_path)
        opening.notice =
            QStringLiteral("Uçuş defteri okunamadı (%1); %2 olarak kenara alındı ve veri "
                           "klasöründeki dökümlerden yeniden kuruldu (%3 uçuş%4). Roket, motor, "
                           "yer ve not alanları kayboldu.")
                .arg(probe.reason, QFileInfo(*bad_path).fileName())
                .arg(rebuilt.recorded)
                .arg(skipped);
    return opening;
}

// Asked before a transaction is begun, so a read-only logbook answers with this text and not with
// one from SQLite.
std::optional<QString> FlightLogbook::refuse_write() const
{
    if (read_only_)
        return QStringLiteral("uçuş defteri salt okunur açık");
    return std::nullopt;
}

// Reads what the connection noted about its last failure, so ask before running another statement
// on it.
bool FlightLogbook::last_failure_busy() const
{
    return connection_->last_failure_busy();
}

// One error runs through begin, update and commit, and each step is skipped once it is set. The id
// is filled only after the commit, and added stays false because the row was already known.
RecordOutcome FlightLogbook::record_rate(std::int64_t id, const FlightEntry &entry)
{
    RecordOutcome outcome;
    WriteTransaction transaction(*connection_);
    std::optional<QString> error = transaction.begin_error();
    RateUpdate rate;
    if (!error) {
        rate = update_flight_rate_row(*connection_, id, entry);
        error = rate.error;
    }
    if (!error)
        error = transaction.commit();
    if (error) {
        outcome.error = *error;
        // Taken from the connection at once, before the transaction object goes out of scope.
        outcome.busy = connection_->last_failure_busy();
        return outcome;
    }
    outcome.id = id;
    outcome.rate_changed = rate.changed;
    return outcome;
}

std::optional<double> FlightLogbook::flight_rate_hz(const QByteArray &dump, QString *error)
{
    // A logbook of an older schema opened only for reading keeps no rates.
    const std::optional<int> version = logbook_schema_version(*connection_, error);
    // Without this check the query would name a column that an older schema lacks. Such a logbook
    // gives none, with no error text from here.
    if (!version || *version < LOGBOOK_RATES_VERSION)
        return std::nullopt;
    // Looked up by the hash of the bytes, so a dump is found wherever its file now lies.
    return find_flight_rate(*connection_, dump_sha256(dump), error);
}

// Reads take no WriteTransaction, which lets them work on a read-only logbook as well.
std::optional<QList<FlightEntry>> FlightLogbook::flights(QString *error)
{
    return select_flight_rows(*connection_, FlightRows::Whole, error);
}

std::optional<QList<FlightEntry>> FlightLogbook::listed_flights(QString *error)
{
    return select_flight_rows(*connection_, FlightRows::Listed, error);
}

std::optional<FlightEntry> FlightLogbook::listed_flight(std::int64_t id, QString *error)
{
    return select_listed_flight_row(*connection_, id, error);
}

std::optional<OwnFields> FlightLogbook::own_fields(std::int64_t id, QString *error)
{
    return select_own_fields_row(*connection_, id, error);
}

// A return before commit() means the change is not kept, so the four fields are stored together or
// not at all.
std::optional<QString> FlightLogbook::set_own_fields(std::int64_t id, const OwnFields &own)
{
    if (const auto refusal = refuse_write())
        return refusal;
    WriteTransaction transaction(*connection_);
    if (const auto error = transaction.begin_error())
        return error;
    if (const auto error = update_own_fields_row(*connection_, id, own))
        return error;
    return transaction.commit();
}

std::optional<QString> FlightLogbook::set_own_field(std::int64_t id, OwnField field,
                                                    const QString &text)
{
    if (const auto refusal = refuse_write())
        return refusal;
    WriteTransaction transaction(*connection_);
    if (const auto error = transaction.begin_error())
        return error;
    if (const auto error = update_own_field_row(*connection_, id, field, text))
        return error;
    return transaction.commit();
}

// To SQL, an id that has no row is no failure: nothing is deleted and the commit goes through.
std::optional<QString> FlightLogbook::remove_flight(std::int64_t id)
{
    if (const auto refusal = refuse_write())
        return refusal;
    WriteTransaction transaction(*connection_);
    if (const auto error = transaction.begin_error())
        return error;
    if (const auto error = delete_flight_row(*connection_, id))
        return error;
    return transaction.commit();
}

} // namespace tavorin
