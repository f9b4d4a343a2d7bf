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

DumpLayout dump_layout(QByteArrayView dump)
{
    if (dump.size() < 4 || leading_u32(dump) != EEPROMParser::FORMAT_MAGIC)
        return DumpLayout::Standard;
    const qsizetype record_bytes = std::max<qsizetype>(0, dump.size() - EEPROMParser::HEADER_SIZE);
    const qsizetype probed = std::min(PROBED_SLOTS, record_bytes / EEPROMParser::RECORD_SIZE);
    const char *first_slot = dump.data() + EEPROMParser::HEADER_SIZE;
    for (qsizetype slot = 0; slot < probed; ++slot) {
        if (!slot_erased(first_slot + slot * EEPROMParser::RECORD_SIZE))
            return DumpLayout::Standard;
    }
    return DumpLayout::ArduinoSummary;
}

} // namespace tavorin
