#pragma once

// Builders of dump files for tests: the standard layout (a 21-byte header, then 4-byte slots,
// erased 0xFF up to a chosen size) and the 10-byte Arduino summary. All fields little-endian.

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>

namespace tavorin::test {

constexpr std::uint32_t ARDUINO_MAGIC = 0xB3901616u;
// A magic that is neither the Arduino magic nor erased EEPROM.
constexpr std::uint32_t PLAIN_MAGIC = 0x54415630u;

// The header fields at their dump widths.
struct DumpHeader {
    std::uint32_t magic = PLAIN_MAGIC;
    std::uint16_t baseline_x10 = 10132; // 0.1 hPa
    std::uint8_t phases = 7;
    std::uint16_t max_alt_cm = 0;
    std::uint16_t duration_s = 0;
    std::uint16_t record_count = 0;
    std::int16_t velocity_apogee_cm = 0;
    std::uint16_t altitude_apogee_cm = 0;
    std::array<std::uint8_t, 4> reserved = {0, 0, 0, 0}; // offsets 17 to 20, not interpreted
};

// One record slot at its dump widths.
struct DumpSlot {
    std::uint16_t alt_cm = 0;
    std::int8_t velocity_ms = 0;
    std::uint8_t phase = 0;
};

// FF FF FF FF, a slot of erased EEPROM.
constexpr DumpSlot ERASED_SLOT{0xFFFF, -1, 0xFF};

QByteArray header_bytes(const DumpHeader &header); // 21 bytes
QByteArray slot_bytes(const DumpSlot &slot);       // 4 bytes

// The header, the slots in order, then 0xFF up to total_size bytes (nothing is added when the
// dump is already that long).
QByteArray standard_dump(const DumpHeader &header, const QList<DumpSlot> &dump_slots = {},
                         qsizetype total_size = 0);

// Overwrites slot `index` (>= 0; dump offset 21 + 4 * index), growing the dump with erased bytes
// where it is too short.
void put_slot(QByteArray &dump, int index, const DumpSlot &slot);

// The 10-byte summary: the Arduino magic, the apogee in metres and the single-precision
// baseline pressure in hPa.
QByteArray arduino_summary(std::uint16_t apogee_m, float baseline_hpa);

// A 256-byte EEPROM image of a whole flight as the altimeter writes it: a header with the
// Arduino magic and 58 samples (every whole slot) through the phases 1 to 7, climbing to
// 604 m at up to 120 m/s and descending under drogue and main parachute.
QByteArray realistic_flight_eeprom();

} // namespace tavorin::test
