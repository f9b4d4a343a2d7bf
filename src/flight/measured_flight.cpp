/*
 * Finds where a dump's measured records lie and counts them without storing any. measured_slots
 * repeats the decoder's steps to get the header and slot range, and measured_flight walks that
 * range to count the accepted slots. The result points into the dump's own bytes.
 */
#include "flight/measured_flight.h"

#include "common/console.h"
#include "flight/dump_format.h"
#include "flight/eeprom_parser.h"
#include "flight/internal/accepted_slot_iterator.h"
#include "flight/internal/measured_slots.h"

#include <algorithm>

namespace tavorin {
namespace {

// Above this many records the decoder looks for the last written slot again.
constexpr int LARGE_RECORD_COUNT = 1000;

// Keeps the console quiet while the decoder's steps run, and restores it on every way out.
class QuietConsole {
public:
    // set_console_sink hands back the sink it replaces, and the destructor puts that one back.
    // Copying is deleted because a second destructor would restore the sink again at the wrong
    // time.
    QuietConsole() : previous_(set_console_sink([](std::string_view) {})) {}
    ~QuietConsole() { set_console_sink(previous_); }
    QuietConsole(const QuietConsole &) = delete;
    QuietConsole &operator=(const QuietConsole &) = delete;

private:
    ConsoleSink previous_;
};

} // namespace

std::optional<MeasuredFlight> measured_slots(QByteArrayView dump, double frequency_hz)
{
    // The decoder's own steps, in its order: header, last written slot, accepted slots.
    if (dump.size() < EEPROMParser::HEADER_SIZE || dump_format(dump) == DumpFormat::Summary ||
        frequency_hz == 0.0)
        return std::nullopt;
    // Has to be declared before the parser calls, and lives until the function returns, so each
    // early return restores the console too.
    const QuietConsole quiet;
    const EEPROMParser parser;
    const std::optional<FlightHeader> header =
        parser._parse_header(dump.first(EEPROMParser::HEADER_SIZE));
    if (!header)
        return std::nullopt;
    const QByteArrayView records_data = dump.sliced(EEPROMParser::HEADER_SIZE);
    if (records_data.size() < EEPROMParser::RECORD_SIZE)
        return std::nullopt;
    const int count = parser._find_actual_record_count(records_data, EEPROMParser::RECORD_SIZE);
    if (count <= 0)
        return std::nullopt;
    const qsizetype whole_slots = records_data.size() / EEPROMParser::RECORD_SIZE;
    // The division drops a trailing partial slot: with 4-byte slots, 4002 bytes hold 1000.
    qsizetype slot_count = std::min<qsizetype>(count, whole_slots);
    if (count > LARGE_RECORD_COUNT)
        slot_count = parser._find_actual_record_count(records_data, EEPROMParser::RECORD_SIZE);

    MeasuredFlight flight;
    flight.header = *header;
    flight.first_slot = records_data.data();
    // The end lies a whole number of slots after the start, which the iterator relies on because
    // it stops only on meeting the end exactly. A negative count gives an empty range.
    flight.end_slot =
        flight.first_slot + std::max<qsizetype>(slot_count, 0) * EEPROMParser::RECORD_SIZE;
    flight.frequency_hz = frequency_hz;
    return flight;
}

std::optional<MeasuredFlight> measured_flight(QByteArrayView dump, double frequency_hz)
{
    std::optional<MeasuredFlight> flight = measured_slots(dump, frequency_hz);
    if (!flight)
        return std::nullopt;
    const AcceptedSlotIterator end(flight->end_slot, flight->end_slot, frequency_hz);
    // The iterator passes over rejected slots both on construction and on each step, so each turn
    // of the loop is one accepted record.
    for (AcceptedSlotIterator slot(flight->first_slot, flight->end_slot, frequency_hz); slot != end;
         ++slot)
        ++flight->record_count;
    if (flight->record_count == 0)
        return std::nullopt;
    return flight;
}

} // namespace tavorin
