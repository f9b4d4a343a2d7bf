/*
 * Answers questions about a dump from a data folder's logbook without changing the file. Both
 * lookups open it through read_logbook, check the schema version it reports and then search by the
 * dump's SHA-256, so the dump's own file name plays no part. The connection belongs to the single
 * call and is released when that call returns.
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
#include <memory>
#include <utility>

namespace tavorin {

namespace {

// The data folder's logbook opened for reading, with its schema version; nothing when there is
// none or it cannot be opened (a lookup then finds nothing).
struct ReadLogbook {
    std::unique_ptr<LogbookConnection> connection;
    int version = 0;
};

std::optional<ReadLogbook> read_logbook(const QString &data_dir)
{
    const QString path = QDir(data_dir).filePath(FlightLogbook::FILE_NAME);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    auto connection = std::make_unique<LogbookConnection>(path, ConnectionMode::ReadOnly);
    if (connection->open_error())
        return std::nullopt;
    const std::optional<int> version = logbook_schema_version(*connection);
    if (!version)
        return std::nullopt;
    return ReadLogbook{std::move(connection), *version};
}

} // namespace

std::optional<double> stored_flight_rate_hz(const QString &data_dir, const QByteArray &dump)
{
    const std::optional<ReadLogbook> logbook = read_logbook(data_dir);
    // An older schema will do here as long as it already keeps rates, and a newer one passes too.
    if (!logbook || logbook->version < LOGBOOK_RATES_VERSION)
        return std::nullopt;
    return find_flight_rate(*logbook->connection, dump_sha256(dump), nullptr);
}

std::optional<FlightEntry> stored_flight_entry(const QString &data_dir, const QByteArray &dump)
{
    const std::optional<ReadLogbook> logbook = read_logbook(data_dir);
    // Equality rather than a minimum: with the current version at 2, files at 1 and at 3 both give
    // nothing, because whole rows are read and no migration runs here.
    if (!logbook || logbook->version != LOGBOOK_SCHEMA_VERSION)
        return std::nullopt;
    const std::optional<QList<FlightEntry>> rows =
        select_flight_rows(*logbook->connection, FlightRows::Whole, nullptr);
    if (!rows)
        return std::nullopt;
    const QString sha256 = dump_sha256(dump);
    for (const FlightEntry &entry : *rows) {
        if (entry.dump_sha256 == sha256)
            return entry;
    }
    return std::nullopt;
}

} // namespace tavorin
