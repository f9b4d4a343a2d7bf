#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin {

// The sample rate the logbook of `data_dir` keeps for a dump's flight, read without writing or
// creating anything. None when there is no logbook, it cannot be read, it keeps no rates yet,
// or it does not know the dump.
std::optional<double> stored_flight_rate_hz(const QString &data_dir, const QByteArray &dump);

} // namespace tavorin
