#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace tavorin::report {

// The letters of a zero-based column: 0 is A, 25 Z, 26 AA.
inline void append_column_letters(std::string &out, std::uint32_t column)
{
    char letters[4];
    int count = 0;
    for (std::uint32_t rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters[count++] = static_cast<char>('A' + (rest - 1) % 26);
    while (count > 0)
        out += letters[--count];
}

// A cell's reference, "A1" for row 0 and column 0.
inline std::string cell_reference(std::uint32_t row, std::uint32_t column)
{
    std::string out;
    append_column_letters(out, column);
    out += std::to_string(row + 1);
    return out;
}

// A finite number as a cell's value: the shortest text that reads back as the same double,
// the exponent's letter upper-case as spreadsheets write it (1E-05).
inline void append_cell_number(std::string &out, double value)
{
    char text[32];
    char *const end = std::to_chars(text, text + sizeof text, value).ptr;
    for (char *c = text; c < end; ++c) {
        if (*c == 'e')
            *c = 'E';
    }
    out.append(text, end);
}

} // namespace tavorin::report
