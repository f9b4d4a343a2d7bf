// Any bytes as a simulation export: a result (data or a reason), never a crash; rows only with
// finite time and altitude; columns of one length.
#include "flight/simulation_csv.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const tavorin::SimulationReadResult read = tavorin::read_simulation_csv(bytes);
    if (read.data.has_value() == !read.error.isEmpty())
        __builtin_trap(); // exactly one of data and a reason
    if (!read.data)
        return 0;
    const tavorin::SimulationData &simulation = *read.data;
    const qsizetype rows = simulation.time_s.size();
    if (rows == 0 || simulation.altitude_m.size() != rows ||
        (!simulation.velocity_ms.isEmpty() && simulation.velocity_ms.size() != rows))
        __builtin_trap();
    for (qsizetype i = 0; i < rows; ++i) {
        if (!std::isfinite(simulation.time_s[i]) || !std::isfinite(simulation.altitude_m[i]))
            __builtin_trap();
    }
    for (const tavorin::SimulationEvent &event : simulation.events) {
        if (!std::isfinite(event.time_s) || event.name.isEmpty())
            __builtin_trap();
    }
    return 0;
}
