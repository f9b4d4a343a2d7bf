// Any bytes at any sample rate: the decoder must end in a result, never in a crash or UB.
#include "common/console.h"
#include "flight/eeprom_parser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The first byte picks the sample rate, so special rates are reached often.
double pick_frequency(std::uint8_t selector, const std::uint8_t *&data, std::size_t &size)
{
    switch (selector % 8) {
    case 0: return 0.0;
    case 1: return -0.0;
    case 2: return -200.0;
    case 3: return std::numeric_limits<double>::quiet_NaN();
    case 4: return std::numeric_limits<double>::infinity();
    case 5: return 1e-300;
    case 6:
        if (size >= sizeof(double)) {
            double any;
            std::memcpy(&any, data, sizeof any);
            data += sizeof any;
            size -= sizeof any;
            return any;
        }
        return 200.0;
    default: return 200.0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = [] {
        tavorin::set_console_sink([](std::string_view) {});
        return true;
    }();
    (void)silenced;
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    ++data;
    --size;
    const double frequency_hz = pick_frequency(selector, data, size);

    tavorin::EEPROMParser parser(12345u);
    const QByteArray dump(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto [header, records] = parser.parse_eeprom_data(dump, frequency_hz);
    if (!header && !records.isEmpty())
        __builtin_trap(); // a failed decode never hands out records
    if (header && (parser.records.size() != records.size()))
        __builtin_trap(); // a successful decode is what the parser keeps
    return 0;
}
