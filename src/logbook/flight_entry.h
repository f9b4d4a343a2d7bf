#pragma once

#include "flight/flight_header.h"

#include <QString>

#include <cstdint>

namespace tavorin {

// How a dump lays out its flight.
enum class DumpLayout {
    Standard,       // a 21-byte header followed by 4-byte samples
    ArduinoSummary, // a 10-byte summary whose samples are synthesised
};

// One of the flier's own texts.
enum class OwnField { Rocket, Motor, Place, Notes };

// The flier's own texts about a flight, stored exactly as given.
struct OwnFields {
    QString rocket;
    QString motor;
    QString place;
    QString notes;
};

// One flight of the logbook: where its dump lies, what it holds, and the flier's own fields.
struct FlightEntry {
    std::int64_t id = 0;             // row id, stable while the row lives
    QString dump_sha256;             // lower-case hex of the dump's SHA-256, unique
    QString dump_path;               // absolute path of the kept dump
    std::int64_t recorded_at_ms = 0; // when read or first opened, ms since the epoch (UTC)
    DumpLayout layout = DumpLayout::Standard;
    FlightHeader header;              // as decoded
    int sample_count = 0;             // decoded records
    bool records_synthesized = false; // the samples were made up from the summary
    double max_altitude_m = 0.0;      // highest record; a summary's apogee when synthesised
    double max_velocity_ms = 0.0;     // fastest record; 0 (not measured) when synthesised
    double flight_time_s = 0.0;       // time of the last record; 0 (not measured) when synthesised
    OwnFields own;
};

} // namespace tavorin
