#include "logbook/logbook_connection.h"

#include "logbook/sqlite_failure.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace tavorin {
namespace {

QAtomicInteger<quint64> connection_counter;

// Qt replaces a connection when its name is added again, so each one takes a fresh number; the
// atomic counter keeps names distinct across threads.
QString next_connection_name()
{
    return QStringLiteral("tavorin_logbook_%1").arg(connection_counter.fetchAndAddRelaxed(1));
}

QString error_text(const QSqlError &error)
{
    // SQLite's own words; the driver's English prefix says nothing more.
    const QString sqlite_text =
        error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return sqlite_failure_text(error.nativeErrorCode().toInt(), sqlite_text);
}

} // namespace

QString query_error(const QSqlQuery &query)
{
    return error_text(query.lastError());
}

int query_error_code(const QSqlQuery &query)
{
    return query.lastError().nativeErrorCode().toInt();
}

LogbookConnection::LogbookConnection(const QString &file_path, ConnectionMode mode,
                                     int busy_timeout_ms)
    : name_(next_connection_name()), mode_(mode), busy_timeout_ms_(busy_timeout_ms)
{
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (!database_.isValid()) {
        open_error_ = QStringLiteral("SQLite sürücüsü (QSQLITE) bulunamadı");
        last_failure_code_ = SQLITE_CODE_CANTOPEN;
        return;
    }
    // Qt reads the options only when opening. With a timeout of 5000, Immutable yields
    // "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI".
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy_timeout_ms_);
    if (mode != ConnectionMode::ReadWrite)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (mode == ConnectionMode::Immutable) {
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        // Encoding the path keeps a '?' or '#' in a folder name from being read as the start of
        // the URI's query or fragment.
        database_.setDatabaseName(QUrl::fromLocalFile(file_path).toString(QUrl::FullyEncoded) +
                                  QStringLiteral("?immutable=1"));
    } else {
        database_.setDatabaseName(file_path);
    }
    database_.setConnectOptions(options);
    if (!database_.open()) {
        last_failure_code_ = database_.lastError().nativeErrorCode().toInt();
        // An absent or non-numeric native code converts to 0, which would read as no failure.
        if (last_failure_code_ == 0)
            last_failure_code_ = SQLITE_CODE_CANTOPEN;
        open_error_ = error_text(database_.lastError());
        return;
    }
    // A trigger or view planted in the file may not call functions with side effects.
    execute(QStringLiteral("PRAGMA trusted_schema = OFF"));
    // The whole list is read at once: pages mapped rather than copied, and kept in memory.
    execute(QStringLiteral("PRAGMA mmap_size = 268435456"));
    // A negative size counts KiB, so this is a 32 MiB cache; the mapping above is limited to 256
    // MiB.
    execute(QStringLiteral("PRAGMA cache_size = -32768"));
}

LogbookConnection::~LogbookConnection()
{
    database_.close();
    // The member handle must be dropped first: Qt warns that a connection is still in use if a
    // copy is alive when its name is removed.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool LogbookConnection::last_failure_busy() const
{
    return sqlite_code_means_busy(last_failure_code_);
}

void LogbookConnection::note_failure(const QSqlQuery &query)
{
    last_failure_code_ = query_error_code(query);
}

std::optional<QString> LogbookConnection::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database_);
    if (!query.prepare(sql)) {
        note_failure(query);
        return query_error(query);
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        note_failure(query);
        return query_error(query);
    }
    return std::nullopt;
}

std::optional<QVariant> LogbookConnection::scalar(const QString &sql, QString *error)
{
    QSqlQuery query(database_);
    if (!query.exec(sql) || !query.next()) {
        note_failure(query);
        if (error)
            *error = query_error(query);
        return std::nullopt;
    }
    return query.value(0);
}

WriteTransaction::WriteTransaction(LogbookConnection &connection) : connection_(connection)
{
    begin_error_ = connection_.execute(QStringLiteral("BEGIN IMMEDIATE"));
    open_ = !begin_error_;
}

WriteTransaction::~WriteTransaction()
{
    if (open_)
        connection_.execute(QStringLiteral("ROLLBACK"));
}

std::optional<QString> WriteTransaction::commit()
{
    if (!open_)
        return begin_error_.value_or(QStringLiteral("işlem açık değil"));
    std::optional<QString> error = connection_.execute(QStringLiteral("COMMIT"));
    // After a failed COMMIT `open_` stays true, so the caller may try again, and otherwise the
    // destructor rolls back.
    if (!error)
        open_ = false;
    return error;
}

} // namespace tavorin
