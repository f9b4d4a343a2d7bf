#include "logbook/logbook_probe.h"

#include "logbook/logbook_schema.h"
#include "logbook/sqlite_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavorin {
namespace {

const QString WAL_SUFFIX = QStringLiteral("-wal");
const QString SHM_SUFFIX = QStringLiteral("-shm");

FileState state_of_failure(int code)
{
    if (sqlite_code_means_busy(code))
        return FileState::Busy;
    return sqlite_code_means_damage(code) ? FileState::Damaged : FileState::Unusable;
}

Probe failed(int code, const QString &reason, int version = 0)
{
    return {state_of_failure(code), nullptr, version, reason};
}

bool writable_or_absent(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isWritable();
}

} // namespace

bool logbook_file_writable(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        return false;
    const QFileInfo folder(info.absolutePath());
    // The write-ahead log and shared memory are made beside the file when missing.
    if (folder.isWritable())
        return true;
    return info.exists() && QFileInfo::exists(path + WAL_SUFFIX) &&
           QFileInfo::exists(path + SHM_SUFFIX) && writable_or_absent(path + WAL_SUFFIX) &&
           writable_or_absent(path + SHM_SUFFIX);
}

Probe probe_logbook_file(const QString &path, bool writable, int busy_timeout_ms)
{
    Probe probe = probe_logbook_file(
        path, writable ? ConnectionMode::ReadWrite : ConnectionMode::ReadOnly, busy_timeout_ms);
    // A logbook in WAL mode whose folder this user cannot write: SQLite cannot make its shared
    // memory, so the file is read as it stands, which is all of it when no log is left over.
    const QFileInfo log(path + WAL_SUFFIX);
    if (!writable && probe.state == FileState::Unusable && (!log.exists() || log.size() == 0))
        return probe_logbook_file(path, ConnectionMode::Immutable, busy_timeout_ms);
    return probe;
}

Probe probe_logbook_file(const QString &path, ConnectionMode mode, int busy_timeout_ms)
{
    if (!QFileInfo::exists(path))
        return {FileState::Missing, nullptr, 0, QString()};
    auto connection = std::make_unique<LogbookConnection>(path, mode, busy_timeout_ms);
    if (const auto error = connection->open_error())
        return failed(connection->last_failure_code(), *error);
    // quick_check reads every page and finds damaged pages, records and free lists like
    // integrity_check, in half the time; it only skips matching indexes against their table.
    QString error;
    const std::optional<QVariant> check =
        connection->scalar(QStringLiteral("PRAGMA quick_check"), &error);
    if (!check)
        return failed(connection->last_failure_code(), error);
    if (check->toString() != QStringLiteral("ok"))
        return {FileState::Damaged, nullptr, 0, check->toString()};
    const std::optional<int> version = logbook_schema_version(*connection, &error);
    if (!version)
        return failed(connection->last_failure_code(), error);
    if (*version > LOGBOOK_SCHEMA_VERSION) {
        connection.reset();
        auto reader = std::make_unique<LogbookConnection>(
            path, mode == ConnectionMode::ReadWrite ? ConnectionMode::ReadOnly : mode,
            busy_timeout_ms);
        if (const auto open_error = reader->open_error())
            return failed(reader->last_failure_code(), *open_error, *version);
        return {FileState::Newer, std::move(reader), *version, QString()};
    }
    bool query_failed = false;
    if (const auto mismatch = logbook_schema_mismatch(*connection, *version, &query_failed)) {
        if (query_failed)
            return failed(connection->last_failure_code(), *mismatch, *version);
        return {FileState::Damaged, nullptr, *version, *mismatch};
    }
    // An empty file is a database without flights yet: filled from the dumps like a new one.
    const FileState state = *version == 0 ? FileState::Missing : FileState::Usable;
    return {state, std::move(connection), *version, QString()};
}

std::optional<QString> move_logbook_aside(const QString &path, const QDateTime &when,
                                          QString *error)
{
    const QString stem = path + QLatin1Char('.') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int number = 1; number < 1000; ++number) {
        const QString bad_path = number == 1 ? stem + QStringLiteral(".bad")
                                             : QStringLiteral("%1-%2.bad").arg(stem).arg(number);
        if (QFileInfo::exists(bad_path) || QFileInfo::exists(bad_path + WAL_SUFFIX))
            continue;
        // rename() never replaces an existing file, so an earlier .bad is never lost.
        if (!QFile::rename(path, bad_path)) {
            if (QFileInfo::exists(bad_path))
                continue;
            *error = QStringLiteral("%1 kenara alınamadı").arg(path);
            return std::nullopt;
        }
        // A stale write-ahead log must never be replayed into the new database; it belongs to
        // the moved file, whose pages it may complete. The shared memory is rebuilt from it.
        if (QFileInfo::exists(path + WAL_SUFFIX) &&
            !QFile::rename(path + WAL_SUFFIX, bad_path + WAL_SUFFIX) &&
            !QFile::remove(path + WAL_SUFFIX)) {
            *error = QStringLiteral("%1 kenara alınamadı").arg(path + WAL_SUFFIX);
            return std::nullopt;
        }
        QFile::remove(path + SHM_SUFFIX);
        return bad_path;
    }
    *error = QStringLiteral("%1 için boş bir .bad adı bulunamadı").arg(path);
    return std::nullopt;
}

} // namespace tavorin
