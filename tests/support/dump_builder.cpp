/*
 * Assembles dumps byte by byte in the order of the layout, so struct padding and the host's
 * integer byte order do not reach the result. Small append helpers feed the header and slot
 * builders, whose output standard_dump joins and pads. put_slot changes a dump that already
 * exists. The realistic flight is computed from a table of altitude stretches and then goes
 * through standard_dump like any other dump.
 */
#include "support/dump_builder.h"

#include <cmath>
#include <cstring>

namespace tavorin::test {
namespace {

// The sum of the fields that header_bytes appends: 4 + 2 + 1 + 2 + 2 + 2 + 2 + 2 + 4. A change
// there must be matched here, or put_slot misses its slot.
constexpr int HEADER_SIZE = 21;
constexpr int SLOT_SIZE = 4;

void append_u8(QByteArray &bytes, std::uint8_t value)
{
    bytes.append(static_cast<char>(value));
}

// Low byte first: 10132 is 0x2794 and goes out as 94 27.
void append_u16(QByteArray &bytes, std::uint16_t value)
{
    append_u8(bytes, static_cast<std::uint8_t>(value & 0xFF));
    append_u8(bytes, static_cast<std::uint8_t>(value >> 8));
}

void append_u32(QByteArray &bytes, std::uint32_t value)
{
    append_u16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    append_u16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// One stretch of the realistic flight: `count` samples in one phase, altitude and velocity
// moving linearly from the first to the last value given.
struct FlightStretch {
    std::uint8_t phase;
    int count;
    int first_alt_cm;
    int last_alt_cm;
};

// Divides by count - 1 so that both end values are hit exactly; a single sample takes the first
// value, which also avoids dividing by zero. From 40 to 18000 in 6 samples, step 1 gives 40 +
// 17960 * 1 / 5 = 3632.
int interpolate(int first, int last, int step, int count)
{
    return count <= 1 ? first : first + (last - first) * step / (count - 1);
}

} // namespace

QByteArray header_bytes(const DumpHeader &header)
{
    QByteArray bytes;
    append_u32(bytes, header.magic);
    append_u16(bytes, header.baseline_x10);
    append_u8(bytes, header.phases);
    append_u16(bytes, header.max_alt_cm);
    append_u16(bytes, header.duration_s);
    append_u16(bytes, header.record_count);
    // The cast keeps the two's complement bits: -50 becomes 0xFFCE, stored as CE FF.
    append_u16(bytes, static_cast<std::uint16_t>(header.velocity_apogee_cm));
    append_u16(bytes, header.altitude_apogee_cm);
    for (std::uint8_t byte : header.reserved)
        append_u8(bytes, byte);
    return bytes;
}

QByteArray slot_bytes(const DumpSlot &slot)
{
    QByteArray bytes;
    append_u16(bytes, slot.alt_cm);
    append_u8(bytes, static_cast<std::uint8_t>(slot.velocity_ms));
    append_u8(bytes, slot.phase);
    return bytes;
}

QByteArray standard_dump(const DumpHeader &header, const QList<DumpSlot> &dump_slots,
                         qsizetype total_size)
{
    QByteArray dump = header_bytes(header);
    for (const DumpSlot &slot : dump_slots)
        dump.append(slot_bytes(slot));
    if (dump.size() < total_size)
        dump.append(total_size - dump.size(), '\xFF');
    return dump;
}

void put_slot(QByteArray &dump, int index, const DumpSlot &slot)
{
    const qsizetype offset = HEADER_SIZE + qsizetype(SLOT_SIZE) * index;
    // Slot 2 in a bare 21-byte header starts at offset 29, so 12 bytes are added, and slots 0 and
    // 1 read as erased.
    if (dump.size() < offset + SLOT_SIZE)
        dump.append(offset + SLOT_SIZE - dump.size(), '\xFF');
    dump.replace(offset, SLOT_SIZE, slot_bytes(slot));
}

QByteArray arduino_summary(std::uint16_t apogee_m, float baseline_hpa)
{
    QByteArray bytes;
    append_u32(bytes, ARDUINO_MAGIC);
    append_u16(bytes, apogee_m);
    // The float's bits are copied unchanged into an integer of the same size, which append_u32 can
    // then split into bytes.
    std::uint32_t pressure_bits = 0;
    std::memcpy(&pressure_bits, &baseline_hpa, sizeof pressure_bits);
    append_u32(bytes, pressure_bits);
    return bytes;
}

QByteArray realistic_flight_eeprom()
{
    const FlightStretch flight[] = {
        {1, 3, 0, 2},                                             // on the pad
        {2, 6, 40, 18000},                                        // motor burning
        {3, 14, 24000, 60000},                                    // coasting up
        {4, 2, 60400, 60350},                                     // apogee
        {5, 16, 59500, 15000}, {6, 12, 13500, 150}, {7, 5, 0, 0}, // on the ground again
    };
    // Samples are 0.5 s apart; each velocity is the climb since the sample before, as the
    // altimeter derives it, in whole m/s.
    constexpr int CM_PER_S_PER_SAMPLE_STEP = 50; // 100 cm/m * 0.5 s

    QList<DumpSlot> dump_slots;
    // Carried across stretches, so the first sample of each one is measured from the last of the
    // one before: 18000 to 24000 cm gives 6000 / 50 = 120 m/s, which still fits the signed byte.
    int previous_alt_cm = 0;
    for (const FlightStretch &stretch : flight) {
        for (int step = 0; step < stretch.count; ++step) {
            const int alt_cm =
                interpolate(stretch.first_alt_cm, stretch.last_alt_cm, step, stretch.count);
            const double velocity_ms = double(alt_cm - previous_alt_cm) / CM_PER_S_PER_SAMPLE_STEP;
            dump_slots.append(DumpSlot{static_cast<std::uint16_t>(alt_cm),
                                       static_cast<std::int8_t>(std::lround(velocity_ms)),
                                       stretch.phase});
            previous_alt_cm = alt_cm;
        }
    }

    DumpHeader header;
    header.magic = ARDUINO_MAGIC;
    header.baseline_x10 = 10132;
    header.phases = 7;
    header.max_alt_cm = 60400;
    header.duration_s = 29;
    header.record_count = static_cast<std::uint16_t>(dump_slots.size());
    header.velocity_apogee_cm = -50;
    header.altitude_apogee_cm = 60400;
    // The 58 slots end at 21 + 58 * 4 = 253, so three erased bytes fill the rest, too few for
    // another slot.
    return standard_dump(header, dump_slots, 256);
}

} // namespace tavorin::test
