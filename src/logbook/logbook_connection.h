#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

class QSqlQuery;

namespace tavorin {

enum class ConnectionMode { ReadWrite, ReadOnly };

// A named SQLite connection of its own, removed with its owner. Other processes and other
// connections may use the same file at once: a writer waits for another up to the busy timeout.
class LogbookConnection {
public:
    static constexpr int BUSY_TIMEOUT_MS = 5000;

    LogbookConnection(const QString &file_path, ConnectionMode mode);
    ~LogbookConnection();
    LogbookConnection(const LogbookConnection &) = delete;
    LogbookConnection &operator=(const LogbookConnection &) = delete;

    // Why the file could not be opened, if it could not.
    std::optional<QString> open_error() const { return open_error_; }
    QSqlDatabase &database() { return database_; }

    // One statement with bound values; the error text on failure.
    std::optional<QString> execute(const QString &sql, const QVariantList &values = {});
    // The first column of the first row of a statement, or none (with `error` set) on failure.
    std::optional<QVariant> scalar(const QString &sql, QString *error = nullptr);
    // Whether the last failed statement failed only because another connection held the file.
    bool last_failure_busy() const { return last_failure_busy_; }

private:
    QString name_;
    QSqlDatabase database_;
    std::optional<QString> open_error_;
    bool last_failure_busy_ = false;
};

// BEGIN IMMEDIATE on construction (a writer takes the lock before it reads, so it never meets a
// newer snapshot halfway), ROLLBACK on destruction unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(LogbookConnection &connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    std::optional<QString> begin_error() const { return begin_error_; }
    std::optional<QString> commit();

private:
    LogbookConnection &connection_;
    std::optional<QString> begin_error_;
    bool open_ = false;
};

// The text of a failed query.
QString query_error(const QSqlQuery &query);

} // namespace tavorin
