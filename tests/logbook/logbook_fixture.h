#pragma once

// Dumps and recordings for the logbook's tests: distinct flights made by number, written where
// a read or an outside folder would put them, decoded as the window decodes them.

#include "flight/eeprom_parser.h"
#include "logbook/flight_logbook.h"
#include "support/dump_builder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace tavorin::test {

// A standard dump of `samples` samples climbing to `number` m; each number gives other bytes.
inline QByteArray numbered_dump(int number, int samples = 20)
{
    DumpHeader header;
    header.max_alt_cm = static_cast<std::uint16_t>(number * 100 % 60000);
    header.duration_s = static_cast<std::uint16_t>(samples / 10);
    header.record_count = static_cast<std::uint16_t>(samples);
    header.reserved = {static_cast<std::uint8_t>(number & 0xFF),
                       static_cast<std::uint8_t>((number >> 8) & 0xFF),
                       static_cast<std::uint8_t>((number >> 16) & 0xFF), 0};
    QList<DumpSlot> slots_list;
    for (int index = 0; index < samples; ++index) {
        const int alt_cm = header.max_alt_cm * (index + 1) / samples;
        slots_list.append(
            {static_cast<std::uint16_t>(alt_cm), static_cast<std::int8_t>(samples - index), 2});
    }
    return standard_dump(header, slots_list, EEPROMParser::HEADER_SIZE + 4 * (samples + 8));
}

inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `dump` to `path` and records it as the window does after showing it.
inline RecordOutcome failed_recording(const QString &error)
{
    RecordOutcome outcome;
    outcome.error = error;
    return outcome;
}

inline RecordOutcome record_dump_file(FlightLogbook &logbook, const QString &path,
                                      const QByteArray &dump)
{
    if (!write_file(path, dump))
        return failed_recording(QStringLiteral("test could not write %1").arg(path));
    EEPROMParser parser;
    parser.parse_eeprom_data(dump, 200);
    const std::optional<Flight> flight = parser.flight();
    if (!flight)
        return failed_recording(QStringLiteral("test dump does not decode"));
    return logbook.record_flight(path, dump, *flight);
}

} // namespace tavorin::test
