#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace tavorin {

// The largest file any part of the program reads as a dump: far above any dump (the EEPROM
// holds 256 bytes), far below what would exhaust memory.
inline constexpr qint64 MAX_DUMP_FILE_BYTES = qint64(64) * 1024 * 1024;

// Which of its layouts the decoder reads a dump in.
enum class DumpFormat {
    HeaderAndRecords, // format magic, 21-byte header and 4-byte records
    Summary,          // format magic and the Arduino firmware's 10-byte summary only
    Standard,         // no format magic: header and records read as the standard layout
};

// The layout EEPROMParser decodes `dump` in, from its bytes alone. A dump too short to hold the
// magic does not decode at all; it is named Standard.
DumpFormat dump_format(QByteArrayView dump);

} // namespace tavorin
