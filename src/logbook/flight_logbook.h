#pragma once

#include "flight/flight.h"
#include "logbook/dump_archive.h"
#include "logbook/flight_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavorin {

class ExclusiveFileLock;
class FlightLogbook;
class LogbookConnection;
enum class ConnectionMode;

// How a logbook is opened.
struct LogbookOptions {
    // Dumps found while rebuilding are decoded at this rate.
    double frequency_hz = 200;
    // How long a statement waits for another connection's write lock; the window's thread keeps
    // this short and tries a refused write again later.
    int busy_timeout_ms = 5000;
    // Told a Turkish line now and then while a rebuild reads many dumps.
    std::function<void(const QString &line)> progress;
};

// The outcome of opening the logbook: the logbook (none when it cannot be had at all), and a
// Turkish line for the window's log when something the flier should know happened.
struct LogbookOpening {
    std::unique_ptr<FlightLogbook> logbook;
    std::optional<QString> notice;
    std::optional<QString> error;
    // Another console has the same data folder open: both write into one logbook.
    std::optional<QString> other_console;
};

// The outcome of recording a flight: its row id, whether it was new, whether a known row took
// another rate (and the figures at it), or why it failed.
struct RecordOutcome {
    std::optional<std::int64_t> id;
    bool added = false;
    QString error;
    // The write failed only because another console held the logbook: worth trying again.
    bool busy = false;
    // A Turkish line on a kept dump found replaced or gone, and kept again.
    std::optional<QString> warning;
    // A known row took another rate, and the figures decoded at it.
    bool rate_changed = false;
};

// The flights the flier has read or opened, in logbook.sqlite beside config.json. The dumps
// are the truth: a database that is not a database, corrupt or not of its schema is moved aside
// and rebuilt from them; one the disk or the permissions stand in front of is left alone; a
// database of a newer schema, or one this user cannot write, is only read. Every write is one
// transaction; other connections and processes may use the file at once.
class FlightLogbook {
public:
    static const QString FILE_NAME; // logbook.sqlite

    // Opens (creating, migrating or rebuilding as needed) the logbook of a data folder. Dumps
    // found while rebuilding are decoded at `options.frequency_hz`, the rate configured for
    // flights never seen before; flights recorded before rates were kept take it too.
    static LogbookOpening open(const QString &data_dir, const LogbookOptions &options);
    static LogbookOpening open(const QString &data_dir, double frequency_hz = 200);

    // The damaged logbooks moved aside in a data folder, oldest name first.
    static QStringList bad_files(const QString &data_dir);

    ~FlightLogbook();
    FlightLogbook(const FlightLogbook &) = delete;
    FlightLogbook &operator=(const FlightLogbook &) = delete;

    bool read_only() const { return read_only_; }
    QString file_path() const;

    // Qt's SQL connections belong to the thread that made them. A logbook opened on one thread
    // and used on another closes its connection on the first (release_connection) and opens one
    // of the second (connect_on_this_thread) with the same mode and settings; in between it may
    // not be used. connect_on_this_thread gives the error text when the file cannot be opened.
    void release_connection();
    std::optional<QString> connect_on_this_thread();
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
    // One flight as listed_flights() gives it; none (with `error` set, empty when the row is
    // gone) on failure.
    std::optional<FlightEntry> listed_flight(std::int64_t id, QString *error = nullptr);
    // One flight's own fields as stored now; none (with `error` set, empty when the row is
    // gone) on failure.
    std::optional<OwnFields> own_fields(std::int64_t id, QString *error = nullptr);
    // Writes all four own fields. The error text on failure.
    std::optional<QString> set_own_fields(std::int64_t id, const OwnFields &own);
    // Writes one own field and leaves the others as another console may have set them.
    std::optional<QString> set_own_field(std::int64_t id, OwnField field, const QString &text);
    // Whether the last failed write failed only because another console held the logbook.
    bool last_failure_busy() const;
    // Removes a flight's row; its dump stays where it is.
    std::optional<QString> remove_flight(std::int64_t id);
    // Why a flight's dump cannot be opened as that flight: gone, or no longer the same bytes.
    std::optional<QString> dump_problem(std::int64_t id);

private:
    FlightLogbook(QString data_dir, std::unique_ptr<LogbookConnection> connection, bool read_only);

    std::optional<QString> refuse_write() const;
    // Gives a known row the rate and figures of `entry`.
    RecordOutcome record_rate(std::int64_t id, const FlightEntry &entry);
    struct Rebuilt {
        int recorded = 0;
        int skipped = 0;  // files the bounded reader refused
        int doubtful = 0; // the data folder's dumps that look like no altimeter's
        std::optional<QString> error;
    };
    // Records every stored dump that decodes.
    Rebuilt rebuild_from_dumps(const LogbookOptions &options);

    QString data_dir_;
    DumpArchive archive_;
    std::unique_ptr<LogbookConnection> connection_;
    // Held while this console has the data folder open.
    std::unique_ptr<ExclusiveFileLock> presence_;
    bool read_only_ = false;
    // What a released connection was opened with.
    ConnectionMode released_mode_{};
    int released_busy_timeout_ms_ = 0;
};

} // namespace tavorin
