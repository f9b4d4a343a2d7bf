#pragma once

#include "flight/dump_format.h"
#include "flight/eeprom_parser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavorin::tool {

// Which of the decoder's layouts a dump was read as.
using DumpLayout = DumpFormat;

// Where the rate a dump is decoded at came from: --rate, the console's logbook (the rate the
// flight was last shown at), or config.json's default.
enum class RateSource { Option, Logbook, Config };

// A dump decoded as the window decodes it, with what the decoder said about it.
struct DecodedFlight {
    EEPROMParser parser; // holds the decoded header and records
    DumpLayout layout = DumpLayout::Standard;
    bool synthesized = false; // the records were made up from the header, not measured
    double rate_hz = 200.0;
    RateSource rate_source = RateSource::Config;
    QStringList diagnostics; // the decoder's console lines, in order

    bool decoded() const { return parser.header.has_value() && !parser.records.isEmpty(); }
    // The decoder's last line: on failure, its reason.
    QString last_diagnostic() const
    {
        return diagnostics.isEmpty() ? QString() : diagnostics.last();
    }
};

// Decodes `dump` at `rate_hz` with EEPROMParser. The decoder's console lines are kept rather
// than printed, so standard output carries only the tool's own output.
DecodedFlight decode_flight(const QByteArray &dump, double rate_hz);

// "option", "logbook" or "config".
const char *rate_source_key(RateSource source);

// "header_and_records", "summary" or "standard".
const char *layout_key(DumpLayout layout);
// The layout in Turkish words.
QString layout_text(DumpLayout layout);

} // namespace tavorin::tool
