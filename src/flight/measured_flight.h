#pragma once

#include "flight/flight_header.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

namespace tavorin {

// A dump whose flight the decoder reads from measured records, with those records left in the
// dump's bytes: a long dump's records need not be stored (24 bytes each) to be written out.
struct MeasuredFlight {
    FlightHeader header;
    const char *first_slot = nullptr; // the record slots the decoder reads, within the dump
    const char *end_slot = nullptr;
    double frequency_hz = 200.0;
    qsizetype record_count = 0; // the slots accepted as records
};

// The flight EEPROMParser::parse_eeprom_data would decode from `dump` at `frequency_hz`, when
// it decodes measured records and at least one; none otherwise (a dump it refuses, one of
// synthesised records, or one without an accepted record). Prints nothing. `dump` must outlive
// the result.
std::optional<MeasuredFlight> measured_flight(QByteArrayView dump, double frequency_hz);

} // namespace tavorin
