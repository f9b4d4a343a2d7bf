/*
 * Runs the parser over a dump while collecting its console lines, then notes the layout and
 * whether the records were synthesized. The rate source keeps its default here and is the caller's
 * to set. The remaining functions map the enums to report words.
 */
#include "tool/decoded_flight.h"

#include "common/console.h"

#include <string_view>

namespace tavorin::tool {

DecodedFlight decode_flight(const QByteArray &dump, double rate_hz)
{
    DecodedFlight flight;
    flight.rate_hz = rate_hz;
    // The sink holds a reference to the local `flight`, so the previous sink must be back in place
    // before this function returns.
    const ConsoleSink previous = set_console_sink([&flight](std::string_view line) {
        flight.diagnostics.append(
            QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    });
    flight.parser.parse_eeprom_data(dump, rate_hz);
    set_console_sink(previous);
    flight.layout = dump_format(dump);
    flight.synthesized = flight.parser.records_synthesized;
    return flight;
}

const char *rate_source_key(RateSource source)
{
    switch (source) {
    case RateSource::Option: return "option";
    case RateSource::Logbook: return "logbook";
    // Falls through to the return after the switch, which also covers a value outside the enum;
    // without a default label, compilers can warn about a new enumerator.
    case RateSource::Config: break;
    }
    return "config";
}

const char *layout_key(DumpLayout layout)
{
    switch (layout) {
    case DumpLayout::HeaderAndRecords: return "header_and_records";
    case DumpLayout::Summary: return "summary";
    case DumpLayout::Standard: break;
    }
    return "standard";
}

QString layout_text(DumpLayout layout)
{
    switch (layout) {
    case DumpLayout::HeaderAndRecords:
        return QStringLiteral("21 baytlık başlık ve kayıtlar (format magic'i ile)");
    case DumpLayout::Summary: return QStringLiteral("yalnızca 10 baytlık Arduino özeti");
    case DumpLayout::Standard: break;
    }
    return QStringLiteral("standart düzen (format magic'i yok)");
}

} // namespace tavorin::tool
