#include "report/logbook_lookup.h"

#include "logbook/flight_logbook.h"
#include "logbook/logbook_rate_lookup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace tavorin::report {

std::optional<FlightEntry> logbook_entry_of(FlightLogbook &logbook, const QByteArray &dump)
{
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
                                            double /*frequency_hz*/)
{
    // Only read: a document never creates, migrates or rebuilds the console's logbook.
    if (data_dir.isEmpty())
        return std::nullopt;
    return stored_flight_entry(data_dir, dump);
}

} // namespace tavorin::report
