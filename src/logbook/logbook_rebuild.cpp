// Filling the logbook from the dumps the data folder holds.
#include "logbook/flight_logbook.h"

#include "common/console.h"
#include "flight/eeprom_parser.h"
#include "logbook/flight_rows.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"

#include <QFile>
#include <QFileInfo>

namespace tavorin {
namespace {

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

std::pair<int, std::optional<QString>> FlightLogbook::rebuild_from_dumps(double frequency_hz)
{
    const SilencedConsole silenced;
    WriteTransaction transaction(*connection_);
    if (const auto error = transaction.begin_error())
        return {0, error};
    int recorded = 0;
    for (const QString &path : archive_.stored_dumps()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray dump = file.readAll();
        EEPROMParser parser;
        const auto [header, records] = parser.parse_eeprom_data(dump, frequency_hz);
        const std::optional<Flight> flight = parser.flight();
        if (!header || records.isEmpty() || !flight)
            continue; // the window would not show it either
        FlightEntry entry = summarise_flight(dump, *flight, frequency_hz);
        entry.dump_path = QFileInfo(path).absoluteFilePath();
        entry.recorded_at_ms = DumpArchive::dump_time(path).toMSecsSinceEpoch();
        const StoredRow stored = upsert_flight_row(*connection_, entry);
        if (!stored.id)
            return {0, stored.error};
        ++recorded;
    }
    if (const auto error = transaction.commit())
        return {0, error};
    return {recorded, std::nullopt};
}

} // namespace tavorin
