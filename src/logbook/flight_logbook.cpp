#include "logbook/flight_logbook.h"

#include "logbook/flight_rate_rows.h"
#include "logbook/flight_rows.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace tavorin {

const QString FlightLogbook::FILE_NAME = QStringLiteral("logbook.sqlite");
const QString FlightLogbook::BAD_FILE_NAME = QStringLiteral("logbook.sqlite.bad");

namespace {

// SQLite's companion files of a database in WAL mode.
const QStringList COMPANION_SUFFIXES = {QStringLiteral("-wal"), QStringLiteral("-shm")};

constexpr unsigned long JOURNAL_MODE_RETRY_MS = 5;

enum class FileState { Missing, Usable, Newer, Busy, Bad };

struct Probe {
    FileState state = FileState::Missing;
    std::unique_ptr<LogbookConnection> connection;
    int version = 0;
    QString reason;
};

Probe probe_file(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {FileState::Missing, nullptr, 0, QString()};
    auto connection = std::make_unique<LogbookConnection>(path, ConnectionMode::ReadWrite);
    if (const auto error = connection->open_error())
        return {FileState::Bad, nullptr, 0, *error};
    // quick_check reads every page and finds damaged pages, records and free lists like
    // integrity_check, in half the time; it only skips matching indexes against their table.
    QString error;
    const std::optional<QVariant> check =
        connection->scalar(QStringLiteral("PRAGMA quick_check"), &error);
    if (!check) // a file held too long by another window is not a damaged one
        return {connection->last_failure_busy() ? FileState::Busy : FileState::Bad, nullptr, 0,
                error};
    if (check->toString() != QStringLiteral("ok"))
        return {FileState::Bad, nullptr, 0, check->toString()};
    const std::optional<int> version = logbook_schema_version(*connection, &error);
    if (!version)
        return {FileState::Bad, nullptr, 0, error};
    if (*version > LOGBOOK_SCHEMA_VERSION) {
        connection.reset();
        auto reader = std::make_unique<LogbookConnection>(path, ConnectionMode::ReadOnly);
        if (const auto open_error = reader->open_error())
            return {FileState::Bad, nullptr, *version, *open_error};
        return {FileState::Newer, std::move(reader), *version, QString()};
    }
    // An empty file is a database without flights yet: filled from the dumps like a new one.
    const FileState state = *version == 0 ? FileState::Missing : FileState::Usable;
    return {state, std::move(connection), *version, QString()};
}

// WAL keeps readers and the one writer apart across processes; FULL makes a returned commit
// survive a power cut, not only a killed process.
std::optional<QString> configure_for_writing(LogbookConnection &connection)
{
    // Changing the journal mode needs the file to itself, and SQLite does not wait for that
    // through the busy timeout (another process may be creating the same new database), so the
    // change is tried again for as long.
    QString error;
    std::optional<QVariant> mode;
    QElapsedTimer waited;
    waited.start();
    while (!(mode = connection.scalar(QStringLiteral("PRAGMA journal_mode = WAL"), &error)) &&
           waited.elapsed() < LogbookConnection::BUSY_TIMEOUT_MS)
        QThread::msleep(JOURNAL_MODE_RETRY_MS);
    if (!mode)
        return error;
    if (mode->toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("WAL günlüğü açılamadı (%1)").arg(mode->toString());
    return connection.execute(QStringLiteral("PRAGMA synchronous = FULL"));
}

std::optional<QString> move_aside(const QString &path, const QString &bad_path)
{
    for (const QString &suffix : QStringList{QString()} + COMPANION_SUFFIXES)
        QFile::remove(bad_path + suffix);
    if (!QFile::rename(path, bad_path))
        return QStringLiteral("%1 kenara alınamadı").arg(path);
    // A stale write-ahead log must never be replayed into the new database.
    for (const QString &suffix : COMPANION_SUFFIXES) {
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, bad_path + suffix) &&
            !QFile::remove(path + suffix))
            return QStringLiteral("%1 kenara alınamadı").arg(path + suffix);
    }
    return std::nullopt;
}

} // namespace

FlightLogbook::FlightLogbook(QString data_dir, std::unique_ptr<LogbookConnection> connection,
                             bool read_only)
    : data_dir_(std::move(data_dir)), archive_(data_dir_), connection_(std::move(connection)),
      read_only_(read_only)
{
}

FlightLogbook::~FlightLogbook() = default;

QString FlightLogbook::file_path() const
{
    return QDir(data_dir_).filePath(FILE_NAME);
}

LogbookOpening FlightLogbook::open(const QString &data_dir, double frequency_hz)
{
    LogbookOpening opening;
    if (!QDir().mkpath(data_dir)) {
        opening.error = QStringLiteral("%1 klasörü oluşturulamadı").arg(data_dir);
        return opening;
    }
    const QString path = QDir(data_dir).filePath(FILE_NAME);
    Probe probe = probe_file(path);

    if (probe.state == FileState::Busy) {
        opening.error =
            QStringLiteral("uçuş defteri başka bir pencerede meşgul: %1").arg(probe.reason);
        return opening;
    }
    if (probe.state == FileState::Newer) {
        opening.logbook.reset(new FlightLogbook(data_dir, std::move(probe.connection), true));
        opening.notice =
            QStringLiteral("Uçuş defteri (%1) bu programdan yeni bir sürümle "
                           "yazılmış (şema %2); salt okunur açıldı, değiştirilmeyecek.")
                .arg(FILE_NAME)
                .arg(probe.version);
        return opening;
    }
    if (probe.state == FileState::Usable) {
        std::optional<QString> error = configure_for_writing(*probe.connection);
        if (!error)
            error = migrate_logbook(*probe.connection, probe.version);
        // Also after a migration whose fill did not happen (the program stopped between them).
        if (!error)
            error = fill_unknown_rates(*probe.connection, frequency_hz);
        if (!error) {
            opening.logbook.reset(new FlightLogbook(data_dir, std::move(probe.connection), false));
            return opening;
        }
        if (probe.connection->last_failure_busy()) {
            opening.error =
                QStringLiteral("uçuş defteri başka bir pencerede meşgul: %1").arg(*error);
            return opening;
        }
        probe = {FileState::Bad, nullptr, probe.version, *error};
    }

    const bool was_bad = probe.state == FileState::Bad;
    if (was_bad) {
        probe.connection.reset();
        const QString bad_path = QDir(data_dir).filePath(BAD_FILE_NAME);
        if (const auto error = move_aside(path, bad_path)) {
            opening.error = *error;
            return opening;
        }
    }
    std::unique_ptr<LogbookConnection> connection = std::move(probe.connection);
    if (!connection)
        connection = std::make_unique<LogbookConnection>(path, ConnectionMode::ReadWrite);
    std::optional<QString> error = connection->open_error();
    if (!error)
        error = configure_for_writing(*connection);
    if (!error)
        error = migrate_logbook(*connection, 0);
    if (error) {
        opening.error = *error;
        return opening;
    }
    opening.logbook.reset(new FlightLogbook(data_dir, std::move(connection), false));
    const auto [rebuilt, rebuild_error] = opening.logbook->rebuild_from_dumps(frequency_hz);
    if (rebuild_error)
        opening.notice =
            QStringLiteral("Uçuş defteri dökümlerden kurulamadı: %1").arg(*rebuild_error);
    if (was_bad)
        opening.notice =
            QStringLiteral("Uçuş defteri okunamadı (%1); %2 olarak kenara alındı ve veri "
                           "klasöründeki dökümlerden yeniden kuruldu (%3 uçuş). Roket, motor, yer "
                           "ve not alanları kayboldu.")
                .arg(probe.reason, BAD_FILE_NAME)
                .arg(rebuilt);
    return opening;
}

std::optional<QString> FlightLogbook::refuse_write() const
{
    if (read_only_)
        return QStringLiteral("uçuş defteri salt okunur açık");
    return std::nullopt;
}

RecordOutcome FlightLogbook::record_flight(const QString &dump_path, const QByteArray &dump,
                                           const Flight &flight, double rate_hz)
{
    if (const auto refusal = refuse_write())
        return {std::nullopt, false, *refusal};
    FlightEntry entry = summarise_flight(dump, flight, rate_hz);

    QString error;
    const std::optional<DumpRow> existing = find_dump_row(*connection_, entry.dump_sha256, &error);
    if (!error.isEmpty())
        return {std::nullopt, false, error};
    if (existing && QFileInfo::exists(existing->dump_path))
        return record_rate(existing->id, entry);

    const QDateTime now = QDateTime::currentDateTime();
    const DumpArchive::Kept kept = archive_.keep(dump_path, dump, entry.dump_sha256, now);
    if (!kept.path)
        return {std::nullopt, false, kept.error};
    entry.dump_path = *kept.path;
    entry.recorded_at_ms = now.toMSecsSinceEpoch();

    WriteTransaction transaction(*connection_);
    if (const auto begin_error = transaction.begin_error())
        return {std::nullopt, false, *begin_error};
    const StoredRow stored = upsert_flight_row(*connection_, entry);
    if (!stored.id)
        return {std::nullopt, false, stored.error};
    // A known row whose dump had gone keeps its figures until it takes the rate shown now.
    const RateUpdate rate = update_flight_rate_row(*connection_, *stored.id, entry);
    if (rate.error)
        return {std::nullopt, false, *rate.error};
    if (const auto commit_error = transaction.commit())
        return {std::nullopt, false, *commit_error};
    return {stored.id, !existing, QString(), rate.changed};
}

RecordOutcome FlightLogbook::record_rate(std::int64_t id, const FlightEntry &entry)
{
    WriteTransaction transaction(*connection_);
    if (const auto begin_error = transaction.begin_error())
        return {std::nullopt, false, *begin_error};
    const RateUpdate rate = update_flight_rate_row(*connection_, id, entry);
    if (rate.error)
        return {std::nullopt, false, *rate.error};
    if (const auto commit_error = transaction.commit())
        return {std::nullopt, false, *commit_error};
    return {id, false, QString(), rate.changed};
}

std::optional<double> FlightLogbook::flight_rate_hz(const QByteArray &dump, QString *error)
{
    return find_flight_rate(*connection_, dump_sha256(dump), error);
}

std::optional<QList<FlightEntry>> FlightLogbook::flights(QString *error)
{
    return select_flight_rows(*connection_, FlightRows::Whole, error);
}

std::optional<QList<FlightEntry>> FlightLogbook::listed_flights(QString *error)
{
    return select_flight_rows(*connection_, FlightRows::Listed, error);
}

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
