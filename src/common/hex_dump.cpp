/*
 * Turns a byte block into dump text, one line per chunk. hex_dump_text cuts the input and puts the
 * line breaks between chunks, while append_line adds each line to the one shared buffer.
 */
#include "common/hex_dump.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tavorin {
namespace {

constexpr unsigned char FIRST_PRINTABLE = 32;
constexpr unsigned char LAST_PRINTABLE = 126;

// One dump line: offset, hex field padded to the full width of a line, bare ASCII field.
void append_line(fmt::memory_buffer &dump, const unsigned char *chunk, int chunk_size,
                 int bytes_per_line, qsizetype offset)
{
    // Eight digits are a minimum width: offsets above FFFFFFFF print longer.
    fmt::format_to(std::back_inserter(dump), "{:08X}  ", offset);
    for (int index = 0; index < bytes_per_line; ++index) {
        if (index > 0)
            dump.push_back(' ');
        // With 18 bytes at 16 per line, the second line starts at 00000010, holds 2 bytes and pads
        // 14 slots with two blanks, which keeps the '|' columns aligned.
        if (index < chunk_size)
            fmt::format_to(std::back_inserter(dump), "{:02X}", chunk[index]);
        else
            dump.append(std::string_view("  "));
    }
    dump.append(std::string_view("  |"));
    for (int index = 0; index < chunk_size; ++index) {
        const unsigned char byte = chunk[index];
        const bool printable = byte >= FIRST_PRINTABLE && byte <= LAST_PRINTABLE;
        dump.push_back(printable ? static_cast<char>(byte) : '.');
    }
    dump.push_back('|');
}

} // namespace

QByteArray hex_dump_text(QByteArrayView bytes, int bytes_per_line)
{
    // A width of zero or less would keep offset from ever reaching the end.
    if (bytes_per_line < 1)
        return {};
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype byte_count = bytes.size();
    fmt::memory_buffer dump;
    for (qsizetype offset = 0; offset < byte_count; offset += bytes_per_line) {
        if (offset > 0)
            dump.push_back('\n');
        // The minimum is taken in qsizetype, then fits int because it never exceeds
        // bytes_per_line.
        const auto chunk_size =
            static_cast<int>(std::min<qsizetype>(bytes_per_line, byte_count - offset));
        append_line(dump, data + offset, chunk_size, bytes_per_line, offset);
    }
    return QByteArray(dump.data(), static_cast<qsizetype>(dump.size()));
}

} // namespace tavorin
