#pragma once

#include <QString>

namespace tavorin {

// SQLite's primary result codes that the logbook tells apart.
enum SqliteCode : int {
    SQLITE_CODE_OK = 0,
    SQLITE_CODE_ERROR = 1,
    SQLITE_CODE_PERM = 3,
    SQLITE_CODE_BUSY = 5,
    SQLITE_CODE_LOCKED = 6,
    SQLITE_CODE_NOMEM = 7,
    SQLITE_CODE_READONLY = 8,
    SQLITE_CODE_IOERR = 10,
    SQLITE_CODE_CORRUPT = 11,
    SQLITE_CODE_FULL = 13,
    SQLITE_CODE_CANTOPEN = 14,
    SQLITE_CODE_NOTADB = 26,
};

// Whether a failure says the file itself is damaged (not a database, or corrupt), as opposed to
// the disk, the permissions or another connection standing in the way.
bool sqlite_code_means_damage(int code);
bool sqlite_code_means_busy(int code);

// A Turkish phrase for a failure, followed by SQLite's own text after a colon when it has one:
// "disk dolu: database or disk is full".
QString sqlite_failure_text(int code, const QString &sqlite_text);

} // namespace tavorin
