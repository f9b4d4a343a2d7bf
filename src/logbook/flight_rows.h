#pragma once

#include "logbook/flight_entry.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavorin {

class LogbookConnection;

// The flights table's rows as FlightEntry, every value bound, never spliced into SQL text.

// Inserts a flight; an existing row of the same dump keeps its own fields and takes the new
// dump path. The row's id, or the error text.
struct StoredRow {
    std::optional<std::int64_t> id;
    QString error;
};
StoredRow upsert_flight_row(LogbookConnection &connection, const FlightEntry &entry);

// The id, dump path and hash of a row.
struct DumpRow {
    std::int64_t id = 0;
    QString dump_path;
    QString dump_sha256;
};
// The row holding a dump, if any.
std::optional<DumpRow> find_dump_row(LogbookConnection &connection, const QString &sha256,
                                     QString *error);
// The row of an id, if any.
std::optional<DumpRow> find_row_by_id(LogbookConnection &connection, std::int64_t id,
                                      QString *error);
// The rows that keep their dump at `dump_path`.
QList<DumpRow> find_rows_at_path(LogbookConnection &connection, const QString &dump_path,
                                 QString *error);

// Which fields a read fills: all, or what the list shows and searches (no hash, no header).
enum class FlightRows { Whole, Listed };

// Every flight, in row order; none (with `error` set) when the table cannot be read.
std::optional<QList<FlightEntry>> select_flight_rows(LogbookConnection &connection, FlightRows rows,
                                                     QString *error);

// One row's own fields; none when the row is gone (`error` empty) or the read failed.
std::optional<OwnFields> select_own_fields_row(LogbookConnection &connection, std::int64_t id,
                                               QString *error);

// Writes only `field` of one row.
std::optional<QString> update_own_field_row(LogbookConnection &connection, std::int64_t id,
                                            OwnField field, const QString &text);
std::optional<QString> update_own_fields_row(LogbookConnection &connection, std::int64_t id,
                                             const OwnFields &own);
std::optional<QString> delete_flight_row(LogbookConnection &connection, std::int64_t id);

QString layout_key(DumpLayout layout);

} // namespace tavorin
