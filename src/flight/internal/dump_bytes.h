#pragma once

// Little-endian field reads from a dump, independent of the host's byte order. Callers make
// sure that the bytes exist.

#include <cstdint>
#include <cstring>

namespace tavorin::dump_bytes {

inline std::uint8_t u8(const char *bytes)
{
    return static_cast<std::uint8_t>(bytes[0]);
}

inline std::int8_t i8(const char *bytes)
{
    return static_cast<std::int8_t>(u8(bytes));
}

inline std::uint16_t u16(const char *bytes)
{
    return static_cast<std::uint16_t>(u8(bytes) | (u8(bytes + 1) << 8));
}

inline std::int16_t i16(const char *bytes)
{
    return static_cast<std::int16_t>(u16(bytes));
}

inline std::uint32_t u32(const char *bytes)
{
    return static_cast<std::uint32_t>(u16(bytes)) |
           (static_cast<std::uint32_t>(u16(bytes + 2)) << 16);
}

// IEEE 754 single precision.
inline float f32(const char *bytes)
{
    const std::uint32_t bits = u32(bytes);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// True when all `size` bytes are 0xFF, the value of erased EEPROM.
inline bool erased(const char *bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        if (u8(bytes + i) != 0xFF)
            return false;
    }
    return true;
}

} // namespace tavorin::dump_bytes
