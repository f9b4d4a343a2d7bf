/*
 * Formats the header's fields into finished UTF-8 lines, with pressure, altitudes and apogee
 * velocity taken through the header's getters.
 */
#include "flight/header_text.h"

#include <fmt/format.h>

namespace tavorin {

std::vector<std::string> header_field_lines(const FlightHeader &header)
{
    // The vector's order is the display order. The magic is padded to eight hex digits: 0x1A2B is
    // shown as 0x00001A2B.
    return {
        fmt::format("Magic Number: 0x{:08X}", header.magic),
        fmt::format("Taban Basınç: {:.1f} hPa", header.baseline_pressure()),
        fmt::format("Toplam Faz Sayısı: {}", header.phases),
        fmt::format("Maksimum Yükseklik: {:.2f} m", header.max_altitude_m()),
        fmt::format("Uçuş Süresi: {} saniye", header.duration_s),
        fmt::format("Kayıt Sayısı: {}", header.record_count),
        fmt::format("Apogee Hızı: {:.2f} m/s", header.velocity_apogee_ms()),
        fmt::format("Apogee Yüksekliği: {:.2f} m", header.altitude_apogee_m()),
    };
}

} // namespace tavorin
