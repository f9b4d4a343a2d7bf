#pragma once

#include "flight/flight_header.h"

#include <string>
#include <vector>

namespace tavorin {

// The header's fields as the text report and the tool's summary show them, one Turkish line
// each (UTF-8, no line end), from the magic to the altitude at apogee.
std::vector<std::string> header_field_lines(const FlightHeader &header);

} // namespace tavorin
