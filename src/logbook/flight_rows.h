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

// The id and dump path of the row holding a dump, if any.
struct DumpRow {
    std::int64_t id = 0;
    QString dump_path;
};
std::optional<DumpRow> find_dump_row(LogbookConnection &connection, const QString &sha256,
                                     QString *error);

// Which fields a read fills: all, or what the list shows and searches (no hash, no header).
enum class FlightRows { Whole, Listed };

// Every flight, in row order; none (with `error` set) when the table cannot be read.
std::optional<QList<FlightEntry>> select_flight_rows(LogbookConnection &connection, FlightRows rows,
                                                     QString *error);

std::optional<QString> update_own_fields_row(LogbookConnection &connection, std::int64_t id,
                                             const OwnFields &own);
std::optional<QString> delete_flight_row(LogbookConnection &connection, std::int64_t id);

QString layout_key(DumpLayout layout);

} // namespace tavorin
