#include "flight/record_text.h"

#include <cstdint>
#include <fmt/compile.h>
#include <iterator>

namespace tavorin {

void append_time_text(fmt::memory_buffer &out, const FlightRecord &record)
{
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("{:.2f}"), record.time_s);
}

// Written from the whole centimetres, which is the same text and much cheaper than rounding
// the quotient: alt_cm / 100.0 lies within far less than half a centimetre of alt_cm
// hundredths, and it is never a negative zero.
void append_altitude_text(fmt::memory_buffer &out, const FlightRecord &record)
{
    const std::int64_t alt_cm = record.alt_cm;
    const std::int64_t magnitude_cm = alt_cm < 0 ? -alt_cm : alt_cm;
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}{}.{:02}"), alt_cm < 0 ? "-" : "",
                   magnitude_cm / 100, magnitude_cm % 100);
}

// Whole metres per second: the decimals are always zero.
void append_velocity_text(fmt::memory_buffer &out, const FlightRecord &record)
{
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}.00"), record.velocity_ms);
}

} // namespace tavorin
