#pragma once

#include "flight/flight_record.h"

#include <fmt/format.h>

namespace tavorin {

// A record's values as the panel's cells and the report's record lines show them, each with
// two decimals: {time_s:.2f}, {altitude_m:.2f} and {velocity_ms_float:.2f}. Appended to `out`.
void append_time_text(fmt::memory_buffer &out, const FlightRecord &record);
void append_altitude_text(fmt::memory_buffer &out, const FlightRecord &record);
void append_velocity_text(fmt::memory_buffer &out, const FlightRecord &record);

} // namespace tavorin
