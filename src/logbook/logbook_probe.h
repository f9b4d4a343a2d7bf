#pragma once

#include "logbook/logbook_connection.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace tavorin {

// What a look at an existing logbook file found.
enum class FileState {
    Missing,  // no file, or an empty database: filled from the dumps
    Usable,   // this build's schema or an older one
    Newer,    // written by a newer build: only read
    Busy,     // another connection held it too long
    Damaged,  // not a database, corrupt, or not the schema its version promises
    Unusable, // the disk, the permissions or the system stood in the way: the file is left alone
};

struct Probe {
    FileState state = FileState::Missing;
    std::unique_ptr<LogbookConnection> connection;
    int version = 0;
    QString reason;
};

// Opens and checks the file at `path`: quick_check, schema version, tables and columns. Opened
// for reading only when `writable` is false. Only SQLite's "not a database" and "corrupt", a
// failed quick_check or a schema mismatch count as damage.
Probe probe_logbook_file(const QString &path, bool writable, int busy_timeout_ms);
Probe probe_logbook_file(const QString &path, ConnectionMode mode, int busy_timeout_ms);

// Whether this user can write the logbook at `path` and the companion files SQLite makes beside
// it.
bool logbook_file_writable(const QString &path);

// Moves a damaged logbook and its write-ahead log aside to a name of its own,
// "<file>.<yyyyMMdd-HHmmss>.bad" (a number added when taken), never replacing an earlier one.
// The name taken, or none with `error` set.
std::optional<QString> move_logbook_aside(const QString &path, const QDateTime &when,
                                          QString *error);

} // namespace tavorin
