/*
 * Finds what a stored logbook knows of a dump, matching by the SHA-256 of the dump's bytes, not by
 * its path. Each lookup opens its own read-only connection and goes on only if the file exists,
 * opens and has a suitable schema version. Every failure ends as an empty optional without a
 * reason, so a caller cannot tell an unknown dump from an unreadable logbook.
 */
#include "logbook/logbook_rate_lookup.h"

#include "logbook/flight_logbook.h"
#include "logbook/flight_rate_rows.h"
#include "logbook/flight_rows.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_schema.h"

#include <QDir>
#include <QFileInfo>

namespace tavorin {

std::optional<double> stored_flight_rate_hz(const QString &data_dir, const QByteArray &dump)
{
    const QString path = QDir(data_dir).filePath(FlightLogbook::FILE_NAME);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    LogbookConnection connection(path, ConnectionMode::ReadOnly);
    if (connection.open_error())
        return std::nullopt;
    const std::optional<int> version = logbook_schema_version(connection);
    if (!version || *version < LOGBOOK_RATES_VERSION)
        return std::nullopt;
    return find_flight_rate(connection, dump_sha256(dump), nullptr);
}

std::optional<FlightEntry> stored_flight_entry(const QString &data_dir, const QByteArray &dump)
{
    const QString path = QDir(data_dir).filePath(FlightLogbook::FILE_NAME);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    LogbookConnection connection(path, ConnectionMode::ReadOnly);
    if (connection.open_error())
        return std::nullopt;
    const std::optional<int> version = logbook_schema_version(connection);
    // Stricter than the rate lookup, which accepts any version from LOGBOOK_RATES_VERSION up: an
    // older or newer schema gives nothing here.
    if (!version || *version != LOGBOOK_SCHEMA_VERSION)
        return std::nullopt;
    const std::optional<QList<FlightEntry>> rows =
        select_flight_rows(connection, FlightRows::Whole, nullptr);
    if (!rows)
        return std::nullopt;
    const QString sha256 = dump_sha256(dump);
    // The hash is compared here, row by row, after the rows are read, so the cost grows with the
    // logbook.
    for (const FlightEntry &entry : *rows) {
        if (entry.dump_sha256 == sha256)
            return entry;
    }
    return std::nullopt;
}

} // namespace tavorin
