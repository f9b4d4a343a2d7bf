// Any bytes as a comparison source of any kind (the first byte picks dump, flight CSV or
// simulation export): a result (a flight or a reason), never a crash; samples only with finite
// time and altitude; a lift-off, when given, is finite.
#include "common/console.h"
#include "flight/comparison_flight.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = [] {
        tavorin::set_console_sink([](std::string_view) {});
        return true;
    }();
    (void)silenced;
    if (size == 0)
        return 0;
    const auto source = static_cast<tavorin::ComparisonSource>(data[0] % 3);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const tavorin::ComparisonLoadResult loaded =
        tavorin::comparison_flight_from_bytes(bytes, QStringLiteral("fuzz"), source, 200);
    if (loaded.flight.has_value() == !loaded.error.isEmpty())
        __builtin_trap();
    if (!loaded.flight)
        return 0;
    const tavorin::ComparisonFlight &flight = *loaded.flight;
    const qsizetype samples = flight.time_s.size();
    if (flight.altitude_m.size() != samples ||
        (!flight.velocity_ms.isEmpty() && flight.velocity_ms.size() != samples))
        __builtin_trap();
    for (qsizetype i = 0; i < samples; ++i) {
        if (!std::isfinite(flight.time_s[i]) || !std::isfinite(flight.altitude_m[i]))
            __builtin_trap();
    }
    if (flight.lift_off_time_s && !std::isfinite(*flight.lift_off_time_s))
        __builtin_trap();
    return 0;
}
