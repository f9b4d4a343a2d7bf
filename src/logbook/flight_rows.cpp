/*
 * Turns flight entries into rows of the flights table and back, over a connection the caller
 * passes in. Reading depends on position: the column lists, RowReader and entry_from() have to
 * agree on the order, and so do the insert statement and the values bound to it. Failed statements
 * are noted on the connection, which lets a caller ask afterwards whether it was merely busy.
 * Nothing here begins or commits a transaction; a caller that needs a write to stand or fall as a
 * whole puts one around it.
 */
#include "logbook/flight_rows.h"

#include "logbook/logbook_connection.h"

#include <QSqlQuery>
#include <QVariant>

namespace tavorin {
namespace {

// Stored in the layout column and spelled out again in both column lists below. If this text
// changed alone, newly written rows of that layout would be read back as Standard.
const QString ARDUINO_SUMMARY_KEY = QStringLiteral("arduino_summary");
const QString STANDARD_KEY = QStringLiteral("standard");

// The layout is read as a flag: a number costs far less to read than a text.
const QString WHOLE_COLUMNS = QStringLiteral(
    "id, dump_sha256, dump_path, recorded_at_ms, layout = 'arduino_summary', header_magic, "
    "baseline_x10, phases,"
    " max_alt_cm, duration_s, record_count, velocity_apogee_cm, altitude_apogee_cm,"
    " sample_count, records_synthesized, max_altitude_m, max_velocity_ms, flight_time_s,"
    " rocket, motor, place, notes");
// What the list shows and searches; every value read costs, and 10,000 rows are read at once.
const QString LISTED_COLUMNS =
    QStringLiteral("id, dump_path, recorded_at_ms, layout = 'arduino_summary', sample_count, "
                   "records_synthesized, max_altitude_m,"
                   " max_velocity_ms, flight_time_s, rocket, motor, place, notes");

// Notes a failed statement on its connection and hands its reason to `error` when one is asked
// for; false then.
bool succeeded(bool ran, LogbookConnection &connection, const QSqlQuery &query, QString *error)
{
    if (ran)
        return true;
    // Noted even when the caller asked for no text, because the connection is asked later why the
    // statement failed.
    connection.note_failure(query);
    if (error)
        *error = query_error(query);
    return false;
}

// Gives the columns of the current row from left to right, each next() moving on by one. A skipped
// or repeated call shifts all later values, so make a new reader for each row.
class RowReader {
public:
    explicit RowReader(const QSqlQuery &query) : query_(query) {}
    QVariant next() { return query_.value(column_++); }

private:
    // Only a reference: the query must outlive the reader and already stand on a row.
    const QSqlQuery &query_;
    int column_ = 0;
};

FlightEntry entry_from(const QSqlQuery &query, FlightRows rows)
{
    FlightEntry entry;
    RowReader row(query);
    const bool whole = rows == FlightRows::Whole;
    entry.id = row.next().toLongLong();
    if (whole)
        entry.dump_sha256 = row.next().toString();
    entry.dump_path = row.next().toString();
    entry.recorded_at_ms = row.next().toLongLong();
    // The column holds the result of a comparison, 1 or 0, so any layout text other than
    // arduino_summary is read as Standard.
    entry.layout = row.next().toInt() != 0 ? DumpLayout::ArduinoSummary : DumpLayout::Standard;
    if (whole) {
        // An unsigned 32-bit value can be above 2147483647, the most an int holds, so it is read
        // as 64 bits and then narrowed.
        entry.header.magic = static_cast<std::uint32_t>(row.next().toLongLong());
        entry.header.baseline_x10 = row.next().toInt();
        entry.header.phases = row.next().toInt();
        entry.header.max_alt_cm = row.next().toInt();
        entry.header.duration_s = row.next().toInt();
        entry.header.record_count = row.next().toInt();
        entry.header.velocity_apogee_cm = row.next().toInt();
        entry.header.altitude_apogee_cm = row.next().toInt();
    }
    entry.sample_count = row.next().toInt();
    entry.records_synthesized = row.next().toInt() != 0;
    entry.max_altitude_m = row.next().toDouble();
    entry.max_velocity_ms = row.next().toDouble();
    entry.flight_time_s = row.next().toDouble();
    entry.own.rocket = row.next().toString();
    entry.own.motor = row.next().toString();
    entry.own.place = row.next().toString();
    entry.own.notes = row.next().toString();
    return entry;
}

// A text bound as given; a null QString would be bound as SQL NULL, so it becomes "".
QVariant text_value(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

} // namespace

QString layout_key(DumpLayout layout)
{
    return layout == DumpLayout::ArduinoSummary ? ARDUINO_SUMMARY_KEY : STANDARD_KEY;
}

// Inserts a flight, or finds the row already holding the same dump hash and changes only its path.
// If row 7 has the hash and a rocket name, a second call with that dump returns 7 and leaves the
// name, figures, rate and recording time alone. The result does not say whether the row is new; a
// caller who needs that has to look first.
StoredRow upsert_flight_row(LogbookConnection &connection, const FlightEntry &entry)
{
    QSqlQuery query(connection.database());
    // ON CONFLICT needs a unique index on dump_sha256, or SQLite refuses the statement. RETURNING
    // gives the id for an insert and an update alike, which the last inserted row id would not.
    const bool prepared = query.prepare(QStringLiteral(
        "INSERT INTO flights (dump_sha256, dump_path, recorded_at_ms, layout, header_magic,"
        " baseline_x10, phases, max_alt_cm, duration_s, record_count, velocity_apogee_cm,"
        " altitude_apogee_cm, sample_count, records_synthesized, max_altitude_m,"
        " max_velocity_ms, flight_time_s, rocket, motor, place, notes, rate_hz)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (dump_sha256) DO UPDATE SET dump_path = excluded.dump_path"
        " RETURNING id"));
    if (!prepared) {
        connection.note_failure(query);
        return {std::nullopt, query_error(query)};
    }
    const FlightHeader &header = entry.header;
    // Bound by position: the 22 values must stay in the order of the column list above, so a new
    // column needs its name, its placeholder and its value in matching places.
    for (const QVariant &value : {
             QVariant(entry.dump_sha256),
             QVariant(entry.dump_path),
             QVariant(qint64(entry.recorded_at_ms)),
             QVariant(layout_key(entry.layout)),
             QVariant(qint64(header.magic)),
             QVariant(header.baseline_x10),
             QVariant(header.phases),
             QVariant(header.max_alt_cm),
             QVariant(header.duration_s),
             QVariant(header.record_count),
             QVariant(header.velocity_apogee_cm),
             QVariant(header.altitude_apogee_cm),
             QVariant(entry.sample_count),
             QVariant(entry.records_synthesized ? 1 : 0),
             QVariant(entry.max_altitude_m),
             QVariant(entry.max_velocity_ms),
             QVariant(entry.flight_time_s),
             text_value(entry.own.rocket),
             text_value(entry.own.motor),
             text_value(entry.own.place),
             text_value(entry.own.notes),
             QVariant(entry.rate_hz),
         })
        query.addBindValue(value);
    // The id arrives as a result row, so the statement has to run and also yield that row.
    if (!query.exec() || !query.next()) {
        connection.note_failure(query);
        return {std::nullopt, query_error(query)};
    }
    const std::int64_t id = query.value(0).toLongLong();
    query.finish(); // the statement ends before the transaction commits
    return {id, QString()};
}

namespace {

// `condition` is a column name put straight into the SQL, so it must be a fixed name from this
// file and never outside text; the value is bound. A failure gives an empty list just as no match
// does, and only the error text tells them apart.
QList<DumpRow> dump_rows(LogbookConnection &connection, const QString &condition,
                         const QVariant &value, QString *error)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    QList<DumpRow> rows;
    const QString statement =
        QStringLiteral("SELECT id, dump_path, dump_sha256 FROM flights WHERE %1 = ?")
            .arg(condition);
    if (!succeeded(query.prepare(statement), connection, query, error))
        return rows;
    query.addBindValue(value);
    if (!succeeded(query.exec(), connection, query, error))
        return rows;
    while (query.next())
        rows.append(
            {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

// Enough for lookups by id or by hash, where no more than one row can match.
std::optional<DumpRow> first_row(const QList<DumpRow> &rows)
{
    return rows.isEmpty() ? std::nullopt : std::optional<DumpRow>(rows.first());
}

// The column of an own field; the names are ours, never outside text.
QString own_column(OwnField field)
{
    // Notes leaves the switch and takes the return below it. A new field without a case of its own
    // would end there too and be written into notes.
    switch (field) {
    case OwnField::Rocket: return QStringLiteral("rocket");
    case OwnField::Motor: return QStringLiteral("motor");
    case OwnField::Place: return QStringLiteral("place");
    case OwnField::Notes: break;
    }
    return QStringLiteral("notes");
}

} // namespace

std::optional<DumpRow> find_dump_row(LogbookConnection &connection, const QString &sha256,
                                     QString *error)
{
    return first_row(dump_rows(connection, QStringLiteral("dump_sha256"), sha256, error));
}

std::optional<DumpRow> find_row_by_id(LogbookConnection &connection, std::int64_t id,
                                      QString *error)
{
    // qint64 is long long, which QVariant takes directly, while std::int64_t may be plain long on
    // some platforms.
    return first_row(dump_rows(connection, QStringLiteral("id"), qint64(id), error));
}

// Gives a list because a path is not unique: when a file is overwritten by another dump, the new
// hash gets its own row while the older row may still name the same path.
QList<DumpRow> find_rows_at_path(LogbookConnection &connection, const QString &dump_path,
                                 QString *error)
{
    return dump_rows(connection, QStringLiteral("dump_path"), dump_path, error);
}

std::optional<OwnFields> select_own_fields_row(LogbookConnection &connection, std::int64_t id,
                                               QString *error)
{
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT rocket, motor, place, notes FROM flights WHERE id = ?"));
    query.addBindValue(qint64(id));
    if (!succeeded(query.exec(), connection, query, error))
        return std::nullopt;
    // No such row: `error` is left untouched, so a caller who passed an empty string can tell this
    // from a failed query.
    if (!query.next())
        return std::nullopt;
    return OwnFields{query.value(0).toString(), query.value(1).toString(),
                     query.value(2).toString(), query.value(3).toString()};
}

// Changes one column only, so the other own fields keep what another connection may have written.
// OwnField::Motor gives "UPDATE flights SET motor = ? WHERE id = ?", with the text bound and not
// placed in the SQL.
std::optional<QString> update_own_field_row(LogbookConnection &connection, std::int64_t id,
                                            OwnField field, const QString &text)
{
    return connection.execute(
        QStringLiteral("UPDATE flights SET %1 = ? WHERE id = ?").arg(own_column(field)),
        {text_value(text), qint64(id)});
}

std::optional<QList<FlightEntry>> select_flight_rows(LogbookConnection &connection, FlightRows rows,
                                                     QString *error)
{
    QSqlQuery query(connection.database());
    // Rows are read once from first to last, so Qt need not keep those already passed; this has to
    // be set before exec().
    query.setForwardOnly(true);
    const QString &columns = rows == FlightRows::Whole ? WHOLE_COLUMNS : LISTED_COLUMNS;
    if (!succeeded(query.exec(QStringLiteral("SELECT %1 FROM flights").arg(columns)), connection,
                   query, error))
        return std::nullopt;
    // The count only reserves room. If it fails, or rows are added in between, the list still
    // fills correctly from the query.
    QList<FlightEntry> entries;
    // The count costs a fraction of a millisecond and spares regrowing 10,000 entries.
    if (const auto count = connection.scalar(QStringLiteral("SELECT count(*) FROM flights")))
        entries.reserve(count->toLongLong());
    while (query.next())
        entries.append(entry_from(query, rows));
    return entries;
}

// Uses the same columns and reader as the whole list, so a single entry can be fetched again
// without reading every row.
std::optional<FlightEntry> select_listed_flight_row(LogbookConnection &connection, std::int64_t id,
                                                    QString *error)
{
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT %1 FROM flights WHERE id = ?").arg(LISTED_COLUMNS));
    query.addBindValue(qint64(id));
    if (!succeeded(query.exec(), connection, query, error))
        return std::nullopt;
    if (!query.next())
        return std::nullopt;
    return entry_from(query, FlightRows::Listed);
}

std::optional<QString> update_own_fields_row(LogbookConnection &connection, std::int64_t id,
                                             const OwnFields &own)
{
    // The braces follow the placeholders in order, with the id last for the WHERE. Fields never
    // filled in are stored as empty text, not NULL.
    return connection.execute(
        QStringLiteral(
            "UPDATE flights SET rocket = ?, motor = ?, place = ?, notes = ? WHERE id = ?"),
        {text_value(own.rocket), text_value(own.motor), text_value(own.place),
         text_value(own.notes), qint64(id)});
}

std::optional<QString> delete_flight_row(LogbookConnection &connection, std::int64_t id)
{
    return connection.execute(QStringLiteral("DELETE FROM flights WHERE id = ?"), {qint64(id)});
}

} // namespace tavorin
