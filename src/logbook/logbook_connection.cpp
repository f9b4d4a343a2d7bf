#include "logbook/logbook_connection.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

namespace tavorin {
namespace {

QAtomicInteger<quint64> connection_counter;

QString next_connection_name()
{
    return QStringLiteral("tavorin_logbook_%1").arg(connection_counter.fetchAndAddRelaxed(1));
}

// SQLITE_BUSY and SQLITE_LOCKED, in the low byte of an extended result code.
bool busy_failure(const QSqlQuery &query)
{
    const int code = query.lastError().nativeErrorCode().toInt() & 0xFF;
    return code == 5 || code == 6;
}

} // namespace

QString query_error(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    return error.text().isEmpty() ? QStringLiteral("SQLite hatası") : error.text();
}

LogbookConnection::LogbookConnection(const QString &file_path, ConnectionMode mode)
    : name_(next_connection_name())
{
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (!database_.isValid()) {
        open_error_ = QStringLiteral("SQLite sürücüsü (QSQLITE) bulunamadı");
        return;
    }
    database_.setDatabaseName(file_path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BUSY_TIMEOUT_MS);
    if (mode == ConnectionMode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    database_.setConnectOptions(options);
    if (!database_.open()) {
        open_error_ = database_.lastError().text();
        return;
    }
    // The whole list is read at once: pages mapped rather than copied, and kept in memory.
    execute(QStringLiteral("PRAGMA mmap_size = 268435456"));
    execute(QStringLiteral("PRAGMA cache_size = -32768"));
}

LogbookConnection::~LogbookConnection()
{
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

std::optional<QString> LogbookConnection::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database_);
    if (!query.prepare(sql)) {
        last_failure_busy_ = busy_failure(query);
        return query_error(query);
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        last_failure_busy_ = busy_failure(query);
        return query_error(query);
    }
    return std::nullopt;
}

std::optional<QVariant> LogbookConnection::scalar(const QString &sql, QString *error)
{
    QSqlQuery query(database_);
    if (!query.exec(sql) || !query.next()) {
        last_failure_busy_ = busy_failure(query);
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
    if (!error)
        open_ = false;
    return error;
}

} // namespace tavorin
