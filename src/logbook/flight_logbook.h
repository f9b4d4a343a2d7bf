#pragma once

#include "flight/flight.h"
#include "logbook/dump_archive.h"
#include "logbook/flight_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tavorin {

class FlightLogbook;
class LogbookConnection;

// The outcome of opening the logbook: the logbook (none when it cannot be had at all), and a
// Turkish line for the window's log when something the flier should know happened.
struct LogbookOpening {
    std::unique_ptr<FlightLogbook> logbook;
    std::optional<QString> notice;
    std::optional<QString> error;
};

// The outcome of recording a flight: its row id, whether it was new, whether a known row took
// another rate (and the figures at it), or why it failed.
struct RecordOutcome {
    std::optional<std::int64_t> id;
    bool added = false;
    QString error;
    bool rate_changed = false;
};

// The flights the flier has read or opened, in logbook.sqlite beside config.json. The dumps
// are the truth: a database that is missing, unreadable or corrupt is rebuilt from them; a
// database of a newer schema is only read. Every write is one transaction; other connections
// and processes may use the file at once.
class FlightLogbook {
public:
    static const QString FILE_NAME;     // logbook.sqlite
    static const QString BAD_FILE_NAME; // logbook.sqlite.bad

    // Opens (creating, migrating or rebuilding as needed) the logbook of a data folder. Dumps
    // found while rebuilding are decoded at `frequency_hz`, the rate configured for flights never
    // seen before; flights recorded before rates were kept take it too.
    static LogbookOpening open(const QString &data_dir, double frequency_hz = 200);

    ~FlightLogbook();
    FlightLogbook(const FlightLogbook &) = delete;
    FlightLogbook &operator=(const FlightLogbook &) = delete;

    bool read_only() const { return read_only_; }
    QString file_path() const;
    const DumpArchive &archive() const { return archive_; }

    // Records a dump read from `dump_path` and decoded at `rate_hz`; the same dump again is the
    // same flight, and takes that rate with the figures decoded at it.
    RecordOutcome record_flight(const QString &dump_path, const QByteArray &dump,
                                const Flight &flight, double rate_hz = 200);
    // The rate a dump's flight was last shown at, none for a dump the logbook does not know.
    std::optional<double> flight_rate_hz(const QByteArray &dump, QString *error = nullptr);

    // Every flight, in row order (the list sorts); none (with `error` set) on failure.
    std::optional<QList<FlightEntry>> flights(QString *error = nullptr);
    // The same with only what the list shows and searches: hash and header values stay empty.
    std::optional<QList<FlightEntry>> listed_flights(QString *error = nullptr);
    // The error text on failure.
    std::optional<QString> set_own_fields(std::int64_t id, const OwnFields &own);
    // Removes a flight's row; its dump stays where it is.
    std::optional<QString> remove_flight(std::int64_t id);

private:
    FlightLogbook(QString data_dir, std::unique_ptr<LogbookConnection> connection, bool read_only);

    std::optional<QString> refuse_write() const;
    // Gives a known row the rate and figures of `entry`.
    RecordOutcome record_rate(std::int64_t id, const FlightEntry &entry);
    // Records every stored dump that decodes; the number recorded, or the error text.
    std::pair<int, std::optional<QString>> rebuild_from_dumps(double frequency_hz);

    QString data_dir_;
    DumpArchive archive_;
    std::unique_ptr<LogbookConnection> connection_;
    bool read_only_ = false;
};

} // namespace tavorin
