#include "logbook/dump_layout.h"

#include "flight/eeprom_parser.h"

#include <algorithm>

namespace tavorin {
namespace {

// The decoder reads a dump carrying the format magic with its 21-byte header only when one of
// this many leading slots holds data; otherwise it takes it for the 10-byte summary.
constexpr qsizetype PROBED_SLOTS = 10;

bool slot_erased(const char *slot)
{
    return std::all_of(slot, slot + EEPROMParser::RECORD_SIZE,
                       [](char byte) { return static_cast<unsigned char>(byte) == 0xFF; });
}

std::uint32_t leading_u32(QByteArrayView dump)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(dump.data());
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

} // namespace

DumpShape dump_shape(QByteArrayView dump)
{
    if (dump.size() < 4)
        return {DumpLayout::Standard, true};
    const qsizetype record_bytes = std::max<qsizetype>(0, dump.size() - EEPROMParser::HEADER_SIZE);
    const qsizetype whole_slots = record_bytes / EEPROMParser::RECORD_SIZE;
    const char *first_slot = dump.data() + EEPROMParser::HEADER_SIZE;

    if (leading_u32(dump) == EEPROMParser::FORMAT_MAGIC) {
        const qsizetype probed = std::min(PROBED_SLOTS, whole_slots);
        bool sampled = false;
        for (qsizetype slot = 0; slot < probed && !sampled; ++slot)
            sampled = !slot_erased(first_slot + slot * EEPROMParser::RECORD_SIZE);
        if (!sampled)
            return {DumpLayout::ArduinoSummary, true};
    }
    if (whole_slots == 0)
        return {DumpLayout::Standard, true};
    const EEPROMParser parser(0);
    const int found = parser._find_actual_record_count(dump.sliced(EEPROMParser::HEADER_SIZE),
                                                       EEPROMParser::RECORD_SIZE);
    return {DumpLayout::Standard, found == 0};
}

} // namespace tavorin
