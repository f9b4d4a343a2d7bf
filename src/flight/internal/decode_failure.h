#pragma once

#include <string_view>

namespace tavorin {

// Prints the one line of a failed decode, "EEPROM parsing hatası: {error}". Never throws.
void print_decode_failure(std::string_view error);

} // namespace tavorin
