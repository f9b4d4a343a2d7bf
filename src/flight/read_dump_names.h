#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavorin {

// The names a read gives its dump in the data folder, written by the read and read back by the
// logbook and the report: "eeprom_dump_{yyyyMMdd_HHmmss}.bin" for the second the read was
// pressed, or "eeprom_dump_{yyyyMMdd_HHmmss}_{number}.bin" when another console's read of that
// second holds the name.
extern const QString READ_DUMP_PREFIX; // "eeprom_dump_"
extern const QString DUMP_SUFFIX;      // ".bin", of every dump the program keeps

QString read_dump_file_name(const QDateTime &pressed_at);
// `dump_path` with "_{number}" before its ".bin", for when another dump holds that name.
QString numbered_dump_path(const QString &dump_path, int number);
// The press time a read's dump name holds; none for any other name.
std::optional<QDateTime> time_in_read_dump_name(const QString &file_name);

} // namespace tavorin
