/*
 * Finds the logbook entry for a dump by comparing the SHA-256 of its bytes with each entry's,
 * either in an open logbook or in one opened from a data folder. No value covers both an absent
 * entry and a logbook that could not be read.
 */
#include "report/logbook_lookup.h"

#include "logbook/flight_logbook.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace tavorin::report {

std::optional<FlightEntry> logbook_entry_of(FlightLogbook &logbook, const QByteArray &dump)
{
    // toHex gives lower-case digits, and the comparison below is case-sensitive.
    const QString sha256 =
        QString::fromLatin1(QCryptographicHash::hash(dump, QCryptographicHash::Sha256).toHex());
    const std::optional<QList<FlightEntry>> flights = logbook.flights();
    if (!flights)
        return std::nullopt;
    for (const FlightEntry &entry : *flights) {
        if (entry.dump_sha256 == sha256)
            return entry;
    }
    return std::nullopt;
}

std::optional<FlightEntry> logbook_entry_in(const QString &data_dir, const QByteArray &dump,
                                            double frequency_hz)
{
    // Checked before open(), which is not reached for a folder without a logbook file.
    if (data_dir.isEmpty() || !QFileInfo::exists(QDir(data_dir).filePath(FlightLogbook::FILE_NAME)))
        return std::nullopt;
    const LogbookOpening opening = FlightLogbook::open(data_dir, frequency_hz);
    if (!opening.logbook)
        return std::nullopt;
    return logbook_entry_of(*opening.logbook, dump);
}

} // namespace tavorin::report
