#pragma once

#include "flight/flight_record.h"

#include <QList>
#include <QPair>

namespace tavorin {

// (phase code, record count) of each code among `records`, in order of first appearance.
QList<QPair<int, qsizetype>> phase_counts(const QList<FlightRecord> &records);

} // namespace tavorin
