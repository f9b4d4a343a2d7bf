#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

class QSqlQuery;

namespace tavorin {

// Immutable reads a file no one can write now, without the shared memory SQLite would need to
// make beside it (which a folder this user cannot write refuses); its write-ahead log, if any,
// is not read.
enum class ConnectionMode { ReadWrite, ReadOnly, Immutable };

// A named SQLite connection of its own, removed with its owner. Other processes and other
// connections may use the same file at once: a writer waits for another up to the busy timeout.
// The schema in the file is not trusted: its triggers and views may call no function that has
// side effects (trusted_schema off).
class LogbookConnection {
public:
    // What a worker may wait for another writer; the window's thread waits far less.
    static constexpr int BUSY_TIMEOUT_MS = 5000;
    static constexpr int WINDOW_BUSY_TIMEOUT_MS = 100;

    LogbookConnection(const QString &file_path, ConnectionMode mode,
                      int busy_timeout_ms = BUSY_TIMEOUT_MS);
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
    bool last_failure_busy() const;
    // SQLite's result code of the last failure (of the open, or of a statement); 0 for none.
    int last_failure_code() const { return last_failure_code_; }
    int busy_timeout_ms() const { return busy_timeout_ms_; }
    ConnectionMode mode() const { return mode_; }
    // Takes the result code of a failed query run on this connection outside its own calls.
    void note_failure(const QSqlQuery &query);

private:
    QString name_;
    ConnectionMode mode_;
    QSqlDatabase database_;
    std::optional<QString> open_error_;
    int last_failure_code_ = 0;
    int busy_timeout_ms_ = BUSY_TIMEOUT_MS;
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

// The text of a failed query: a Turkish phrase for its cause, SQLite's text after a colon.
QString query_error(const QSqlQuery &query);
// SQLite's result code of a failed query.
int query_error_code(const QSqlQuery &query);

} // namespace tavorin
