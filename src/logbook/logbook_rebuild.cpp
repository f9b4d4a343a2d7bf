// Filling the logbook from the dumps the data folder holds.
#include "logbook/flight_logbook.h"

#include "common/bounded_file_read.h"
#include "common/console.h"
#include "flight/dump_format.h"
#include "flight/eeprom_parser.h"
#include "flight/flight_plausibility.h"
#include "logbook/flight_rows.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"

#include <QFileInfo>

namespace tavorin {
namespace {

// Dumps recorded per transaction, and between two progress lines: another console never waits
// long for the lock, and the flier sees how far the rebuild has got.
constexpr int DUMPS_PER_STEP = 100;

// The decoder narrates every dump; while the logbook rebuilds, it speaks for itself in one line.
class SilencedConsole {
public:
    SilencedConsole() : previous_(set_console_sink([](std::string_view) {})) {}
    ~SilencedConsole() { set_console_sink(std::move(previous_)); }
    SilencedConsole(const SilencedConsole &) = delete;
    SilencedConsole &operator=(const SilencedConsole &) = delete;

private:
    ConsoleSink previous_;
};

} // namespace

FlightLogbook::Rebuilt FlightLogbook::rebuild_from_dumps(const LogbookOptions &options)
{
    const SilencedConsole silenced;
    const QStringList paths = archive_.stored_dumps();
    Rebuilt rebuilt;
    std::optional<WriteTransaction> transaction;
    for (qsizetype done = 0; done < paths.size(); ++done) {
        if (done > 0 && done % DUMPS_PER_STEP == 0) {
            if (const auto error = transaction->commit()) {
                rebuilt.error = error;
                return rebuilt;
            }
            transaction.reset();
            if (options.progress)
                options.progress(QStringLiteral("Uçuş defteri dökümlerden kuruluyor: %1 / %2")
                                     .arg(done)
                                     .arg(paths.size()));
        }
        if (!transaction) {
            transaction.emplace(*connection_);
            if (const auto error = transaction->begin_error()) {
                rebuilt.error = error;
                return rebuilt;
            }
        }
        const QString &path = paths.at(done);
        const BoundedFileRead read = read_bounded_file(path, MAX_DUMP_FILE_BYTES);
        if (!read.bytes) {
            ++rebuilt.skipped;
            continue;
        }
        const QByteArray &dump = *read.bytes;
        EEPROMParser parser;
        const auto [header, records] = parser.parse_eeprom_data(dump, options.frequency_hz);
        const std::optional<Flight> flight = parser.flight();
        if (!header || records.isEmpty() || !flight)
            continue; // the window would not show it either
        // A doubtful read left beside the settings was never recorded on purpose (the window
        // asks first, and keeps what the flier accepts in flights/).
        if (!archive_.in_flights_dir(path) && !flight_plausibility(*flight).plausible) {
            ++rebuilt.doubtful;
            continue;
        }
        FlightEntry entry = summarise_flight(dump, *flight, options.frequency_hz);
        entry.dump_path = QFileInfo(path).absoluteFilePath();
        entry.recorded_at_ms = DumpArchive::dump_time(path).toMSecsSinceEpoch();
        const StoredRow stored = upsert_flight_row(*connection_, entry);
        if (!stored.id) {
            rebuilt.error = stored.error;
            return rebuilt;
        }
        ++rebuilt.recorded;
    }
    if (transaction) {
        if (const auto error = transaction->commit())
            rebuilt.error = error;
    }
    return rebuilt;
}

} // namespace tavorin
