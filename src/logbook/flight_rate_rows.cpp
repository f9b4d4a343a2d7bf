/*
 * Looks up and stores the sample rate of flights, together with the figures kept beside it in the
 * same row. A rate is found by the dump's hash, replaced for one row by its id, or filled in for
 * the rows that have none. Failures come back as text, and no transaction is begun here.
 */
#include "logbook/flight_rate_rows.h"

#include "logbook/logbook_connection.h"

#include <QSqlQuery>
#include <QVariant>

namespace tavorin {

// A missing row, a NULL rate and an unusable value all return nothing and leave `error` untouched.
// Only a failed query sets it, so pass in an empty text to tell the cases apart.
std::optional<double> find_flight_rate(LogbookConnection &connection, const QString &sha256,
                                       QString *error)
{
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT rate_hz FROM flights WHERE dump_sha256 = ?"));
    query.addBindValue(sha256);
    if (!query.exec()) {
        if (error)
            *error = query_error(query);
        return std::nullopt;
    }
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    bool ok = false;
    const double rate_hz = query.value(0).toDouble(&ok);
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (!ok || !(rate_hz > 0))
        return std::nullopt;
    return rate_hz;
}

// IS NOT treats NULL as a value: a row with a NULL rate differs from 200 and is written, where <>
// would give NULL and pass it over.
RateUpdate update_flight_rate_row(LogbookConnection &connection, std::int64_t id,
                                  const FlightEntry &entry)
{
    QSqlQuery query(connection.database());
    // Only a row that differs is written, so that showing a flight again changes nothing.
    const bool prepared = query.prepare(
        QStringLiteral("UPDATE flights SET rate_hz = ?, sample_count = ?, records_synthesized = ?,"
                       " max_altitude_m = ?, max_velocity_ms = ?, flight_time_s = ?"
                       " WHERE id = ? AND (rate_hz IS NOT ? OR sample_count IS NOT ?"
                       " OR records_synthesized IS NOT ? OR max_altitude_m IS NOT ?"
                       " OR max_velocity_ms IS NOT ? OR flight_time_s IS NOT ?)"));
    if (!prepared)
        return {false, query_error(query)};
    // Bound twice in the same order: placeholders 1 to 6 set the values, 7 is the id and 8 to 13
    // compare. A new figure needs a place in both halves of the statement.
    const QVariantList figures = {
        QVariant(entry.rate_hz),
        QVariant(entry.sample_count),
        QVariant(entry.records_synthesized ? 1 : 0),
        QVariant(entry.max_altitude_m),
        QVariant(entry.max_velocity_ms),
        QVariant(entry.flight_time_s),
    };
    for (const QVariant &value : figures)
        query.addBindValue(value);
    query.addBindValue(qint64(id));
    for (const QVariant &value : figures)
        query.addBindValue(value);
    if (!query.exec())
        return {false, query_error(query)};
    // False without an error means either that the figures were already equal or that no row has
    // this id.
    return {query.numRowsAffected() > 0, std::nullopt};
}

std::optional<QString> fill_unknown_rates(LogbookConnection &connection, double rate_hz)
{
    // Looked for first, so that an opening with nothing to fill takes no write lock.
    QString error;
    const std::optional<QVariant> unknown = connection.scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM flights WHERE rate_hz IS NULL)"), &error);
    if (!unknown)
        return error;
    if (!unknown->toBool())
        return std::nullopt;
    // The update tests for NULL again, so a rate stored by another connection since the look above
    // is kept.
    return connection.execute(
        QStringLiteral("UPDATE flights SET rate_hz = ? WHERE rate_hz IS NULL"), {rate_hz});
}

} // namespace tavorin
