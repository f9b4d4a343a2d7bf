#include "flight/dump_format.h"

#include "flight/eeprom_parser.h"
#include "flight/internal/dump_bytes.h"

#include <algorithm>

namespace tavorin {
namespace {

// A dump with the format magic is read with its 21-byte header only when one of this many
// leading slots holds data; otherwise it is taken for a 10-byte summary.
constexpr qsizetype PROBED_SLOTS = 10;

bool has_sample_in_probed_slots(QByteArrayView data)
{
    if (data.size() < EEPROMParser::HEADER_SIZE + EEPROMParser::RECORD_SIZE)
        return false;
    const QByteArrayView records_data = data.sliced(EEPROMParser::HEADER_SIZE);
    const qsizetype probed =
        std::min(PROBED_SLOTS, records_data.size() / EEPROMParser::RECORD_SIZE);
    for (qsizetype slot = 0; slot < probed; ++slot) {
        if (!dump_bytes::erased(records_data.data() + slot * EEPROMParser::RECORD_SIZE,
                                EEPROMParser::RECORD_SIZE))
            return true;
    }
    return false;
}

} // namespace

DumpFormat dump_format(QByteArrayView dump)
{
    if (dump.size() < 4 || dump_bytes::u32(dump.data()) != EEPROMParser::FORMAT_MAGIC)
        return DumpFormat::Standard;
    return has_sample_in_probed_slots(dump) ? DumpFormat::HeaderAndRecords : DumpFormat::Summary;
}

} // namespace tavorin
