/*
 * Reads the schema version stored in the database, checks that the tables fit that version, and
 * steps an older database up to a newer one. The version number ties the parts together: it is the
 * index of the next migration step, and it selects which columns the check expects. Each step and
 * the number that records it are committed together, so the stored version tells which steps have
 * run. A change to the schema therefore touches the step list, the column list and
 * LOGBOOK_SCHEMA_VERSION at once.
 */
#include "logbook/logbook_schema.h"

#include "logbook/logbook_connection.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace tavorin {
namespace {

// The steps, in order: step n brings version n to version n + 1. A released step never changes;
// a new schema adds a step.
const QStringList &migration_steps()
{
    // The position in the list is the version a step starts from, so new steps go at the end;
    // inserting one earlier would shift the meaning of versions already stored in files.
    static const QStringList steps = {
        // 0 -> 1: the flights with their header values, record figures, rocket, motor and notes.
        QStringLiteral("CREATE TABLE flights ("
                       " id INTEGER PRIMARY KEY,"
                       " dump_sha256 TEXT NOT NULL UNIQUE,"
                       " dump_path TEXT NOT NULL,"
                       " recorded_at_ms INTEGER NOT NULL,"
                       " layout TEXT NOT NULL,"
                       " header_magic INTEGER NOT NULL,"
                       " baseline_x10 INTEGER NOT NULL,"
                       " phases INTEGER NOT NULL,"
                       " max_alt_cm INTEGER NOT NULL,"
                       " duration_s INTEGER NOT NULL,"
                       " record_count INTEGER NOT NULL,"
                       " velocity_apogee_cm INTEGER NOT NULL,"
                       " altitude_apogee_cm INTEGER NOT NULL,"
                       " sample_count INTEGER NOT NULL,"
                       " records_synthesized INTEGER NOT NULL,"
                       " max_altitude_m REAL NOT NULL,"
                       " max_velocity_ms REAL NOT NULL,"
                       " flight_time_s REAL NOT NULL,"
                       " rocket TEXT NOT NULL DEFAULT '',"
                       " motor TEXT NOT NULL DEFAULT '',"
                       " notes TEXT NOT NULL DEFAULT '')"),
        // 1 -> 2: where the flight flew.
        QStringLiteral("ALTER TABLE flights ADD COLUMN place TEXT NOT NULL DEFAULT ''"),
    };
    return steps;
}

// Every column of the flights table with the version whose step added it. A step that adds a
// column adds its line here.
struct ExpectedColumn {
    // The first version whose table has the column; the check skips it for older files.
    int since_version;
    const char *name;
};
constexpr ExpectedColumn EXPECTED_FLIGHT_COLUMNS[] = {
    {1, "id"},
    {1, "dump_sha256"},
    {1, "dump_path"},
    {1, "recorded_at_ms"},
    {1, "layout"},
    {1, "header_magic"},
    {1, "baseline_x10"},
    {1, "phases"},
    {1, "max_alt_cm"},
    {1, "duration_s"},
    {1, "record_count"},
    {1, "velocity_apogee_cm"},
    {1, "altitude_apogee_cm"},
    {1, "sample_count"},
    {1, "records_synthesized"},
    {1, "max_altitude_m"},
    {1, "max_velocity_ms"},
    {1, "flight_time_s"},
    {1, "rocket"},
    {1, "motor"},
    {1, "notes"},
    {2, "place"},
};

const QString FLIGHTS_TABLE = QStringLiteral("flights");

} // namespace

// Objects are checked first, then the columns of flights. Both a failed query and a mismatch
// return text, so the caller must look at `query_failed` to tell them apart.
std::optional<QString> logbook_schema_mismatch(LogbookConnection &connection, int version,
                                               bool *query_failed)
{
    *query_failed = false;
    QSqlQuery objects(connection.database());
    objects.setForwardOnly(true);
    if (!objects.exec(QStringLiteral("SELECT type, name FROM sqlite_master"))) {
        connection.note_failure(objects);
        *query_failed = true;
        return query_error(objects);
    }
    bool has_flights = false;
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        // The first trigger or view ends the check, whatever the version, even for a file at
        // version 0.
        if (type == QStringLiteral("trigger") || type == QStringLiteral("view"))
            return QStringLiteral("dosyada bu programın yapmadığı bir %1 var (%2)")
                .arg(type == QStringLiteral("trigger") ? QStringLiteral("tetikleyici")
                                                       : QStringLiteral("görünüm"),
                     name);
        has_flights = has_flights || (type == QStringLiteral("table") && name == FLIGHTS_TABLE);
    }
    // Version 0 must have no flights table, because step 0 creates it and would fail on one that
    // exists. Other tables are let through here.
    if (version == 0)
        return has_flights
                   ? std::optional<QString>(QStringLiteral("şema sürümü 0 ama flights tablosu var"))
                   : std::nullopt;
    if (!has_flights)
        return QStringLiteral("şema sürümü %1 ama flights tablosu yok").arg(version);
    QSqlQuery columns(connection.database());
    if (!columns.exec(QStringLiteral("PRAGMA table_info(flights)"))) {
        connection.note_failure(columns);
        *query_failed = true;
        return query_error(columns);
    }
    QSet<QString> present;
    while (columns.next())
        present.insert(columns.value(1).toString());
    for (const ExpectedColumn &column : EXPECTED_FLIGHT_COLUMNS) {
        // At version 1, `place` (since 2) is skipped, so a file not yet migrated still fits; at
        // version 2 it is required. Columns that are present but not listed are not reported, and
        // types are not compared.
        if (column.since_version <= version && !present.contains(QLatin1String(column.name)))
            return QStringLiteral("şema sürümü %1 ama flights tablosunda %2 sütunu yok")
                .arg(version)
                .arg(QLatin1String(column.name));
    }
    return std::nullopt;
}

// SQLite reports 0 for a database whose user_version was never set, which is why a new file counts
// as version 0.
std::optional<int> logbook_schema_version(LogbookConnection &connection, QString *error)
{
    const std::optional<QVariant> version =
        connection.scalar(QStringLiteral("PRAGMA user_version"), error);
    if (!version)
        return std::nullopt;
    return version->toInt();
}

std::optional<QString> migrate_logbook(LogbookConnection &connection, int from_version,
                                       int to_version)
{
    const QStringList &steps = migration_steps();
    // The upper bound keeps steps.at() in range: with two steps the highest target is 2, and the
    // last index used is 1.
    if (from_version < 0 || to_version > steps.size() || from_version > to_version)
        return QStringLiteral("geçersiz şema sürümü %1 -> %2").arg(from_version).arg(to_version);
    int version = from_version;
    while (version < to_version) {
        // A new transaction for each step. From 0 to 2, the first pass runs step 0 and stores 1,
        // the second runs step 1 and stores 2.
        WriteTransaction transaction(connection);
        if (const auto error = transaction.begin_error())
            return error;
        // Another connection may have stepped on while this one waited for the lock.
        QString read_error;
        const std::optional<int> stored = logbook_schema_version(connection, &read_error);
        if (!stored)
            return read_error;
        // Nothing has been written in this transaction yet, so it can be left without a commit.
        if (*stored >= to_version)
            break;
        if (*stored < 0)
            return QStringLiteral("geçersiz şema sürümü %1").arg(*stored);
        // Go on from what the file says, not from our own count: if we began at 0 but it now holds
        // 1, step 0 is skipped rather than run a second time.
        version = *stored;
        if (const auto error = connection.execute(steps.at(version)))
            return error;
        // A pragma takes no bound value; the number is ours, not outside text.
        if (const auto error =
                connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(version + 1)))
            return error;
        if (const auto error = transaction.commit())
            return error;
        ++version;
    }
    return std::nullopt;
}

} // namespace tavorin
