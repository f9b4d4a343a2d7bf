/*
 * Decodes a dump and answers questions about the last flight decoded. parse_eeprom_data passes the
 * bytes to decode, which picks a layout's step by dump_format and turns exceptions into a console
 * line and an empty result. The two profile steps seed the synthesiser from the dump before they
 * draw on it. The query methods build a Flight from the held header and records and hand it to the
 * functions over a flight.
 */
#include "flight/eeprom_parser.h"

#include "common/console.h"
#include "flight/dump_format.h"
#include "flight/flight_report.h"
#include "flight/flight_validation.h"
#include "flight/internal/decode_failure.h"
#include "flight/internal/dump_bytes.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include <new>
#include <string>

namespace tavorin {
namespace {

DecodeResult no_flight()
{
    return {std::nullopt, {}};
}

} // namespace

// Called from the handlers in decode, where a second exception, such as a failed allocation while
// formatting, would escape to the caller; hence the inner catch.
void print_decode_failure(std::string_view error)
{
    try {
        console_print(fmt::format("EEPROM parsing hatası: {}", error));
    } catch (...) {
        // Nothing is left to report with; the caller still gets its result.
    }
}

DecodeResult EEPROMParser::parse_eeprom_data(const QByteArray &data, double frequency_hz)
{
    if (seeds_from_dump_)
        unseeded_dump_ = QByteArrayView(data);
    DecodeResult result = decode(data, frequency_hz);
    // The view points into the caller's bytes and must not outlive this call; decode lets no
    // exception past, so this line is reached.
    unseeded_dump_.reset();
    return result;
}

DecodeResult EEPROMParser::decode(QByteArrayView dump, double frequency_hz)
{
    // dump_format names a shorter dump Standard, and the magic printed for that layout takes four
    // bytes.
    if (dump.size() < 4)
        return no_flight();

    try {
        switch (dump_format(dump)) {
        case DumpFormat::HeaderAndRecords:
            console_print("Arduino 21-byte format algılandı (header + records)");
            return _parse_standard_format(dump, frequency_hz);
        case DumpFormat::Summary:
            console_print("Arduino 10-byte format algılandı");
            return _parse_arduino_format(dump);
        case DumpFormat::Standard: break;
        }
        console_print(fmt::format("Standard format algılandı (magic: 0x{:08X})",
                                  dump_bytes::u32(dump.data())));
        return _parse_standard_format(dump, frequency_hz);
    } catch (const std::bad_alloc &) {
        print_decode_failure("bellek yetersiz (std::bad_alloc)");
    } catch (const std::exception &error) {
        print_decode_failure(error.what());
    } catch (...) {
        print_decode_failure("bilinmeyen hata");
    }
    return no_flight();
}

void EEPROMParser::seed_from_dump()
{
    if (!unseeded_dump_)
        return;
    // Clearing the view afterwards makes this happen once per decode: a second profile in the same
    // decode draws on instead of repeating the first. With a fixed seed the view is never set and
    // this line is not reached.
    synthesizer_.reseed(jitter_seed_of(*unseeded_dump_));
    unseeded_dump_.reset();
}

QList<FlightRecord> EEPROMParser::_create_minimal_flight_data(const FlightHeader &flight_header)
{
    seed_from_dump();
    return synthesizer_.minimal_flight_data(flight_header);
}

QList<FlightRecord> EEPROMParser::_create_arduino_flight_profile(FlightHeader &flight_header,
                                                                 int apogee_meters)
{
    seed_from_dump();
    return synthesizer_.arduino_flight_profile(flight_header, apogee_meters);
}

std::optional<Flight> EEPROMParser::flight() const
{
    if (!header)
        return std::nullopt;
    return Flight{*header, records, records_synthesized};
}

std::optional<FlightStatistics> EEPROMParser::get_flight_statistics() const
{
    const std::optional<Flight> held = flight();
    return held ? flight_statistics(*held) : std::nullopt;
}

bool EEPROMParser::export_to_text(const QString &filename) const
{
    const std::optional<Flight> held = flight();
    return held && export_flight_report(*held, filename);
}

std::pair<bool, QStringList> EEPROMParser::validate_data() const
{
    const std::optional<Flight> held = flight();
    if (!held)
        return {false, {QStringLiteral("Header verisi bulunamadı")}};
    return validate_flight(*held);
}

} // namespace tavorin
