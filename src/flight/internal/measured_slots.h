#pragma once

#include "flight/measured_flight.h"

#include <QByteArrayView>
#include <optional>

namespace tavorin {

// The header and the slot range of measured_flight() before the accepted slots are counted
// (record_count stays 0): none where the decoder would not read measured records from the dump's
// slots. The range may hold no acceptable slot; a caller that walks it counts them itself.
std::optional<MeasuredFlight> measured_slots(QByteArrayView dump, double frequency_hz);

} // namespace tavorin
