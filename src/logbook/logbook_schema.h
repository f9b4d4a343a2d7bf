#pragma once

#include <QString>

#include <optional>

namespace tavorin {

class LogbookConnection;

// The schema this build writes, kept in PRAGMA user_version. Version 0 is an empty file.
constexpr int LOGBOOK_SCHEMA_VERSION = 2;

// The stored schema version, or none when the file cannot be read as a database.
std::optional<int> logbook_schema_version(LogbookConnection &connection, QString *error = nullptr);

// Why a database of `version` (at most the current one) is not the schema this build wrote at
// that version: a table or column it expects is missing, or the file holds a trigger or view,
// which this program never makes. None when it fits.
// `query_failed` tells a failed look (the connection has its code) from a mismatch.
std::optional<QString> logbook_schema_mismatch(LogbookConnection &connection, int version,
                                               bool *query_failed);

// Brings a database from `from_version` up to `to_version` (both within 0..current), one step
// per version, each step and its new version in one transaction. The error text on failure;
// the steps done before a failure stay.
std::optional<QString> migrate_logbook(LogbookConnection &connection, int from_version,
                                       int to_version = LOGBOOK_SCHEMA_VERSION);

} // namespace tavorin
