#include "flight/internal/csv_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavorin::csv {
namespace {

// Long enough for any double written in fixed notation with nine decimals.
constexpr size_t MAX_NUMBER_CHARS = 512;

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool is_readable_text(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead >= 0x01 && lead < 0x80) {
            ++i;
            continue;
        }
        if (lead == 0)
            return false;
        qsizetype length = 0;
        unsigned int code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (size - i < length)
            return false;
        for (qsizetype k = 1; k < length; ++k) {
            if (!is_continuation(data[i + k]))
                return false;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        const unsigned int smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string_view without_bom(QByteArrayView bytes)
{
    std::string_view text(bytes.data(), static_cast<size_t>(bytes.size()));
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.remove_prefix(3);
    return text;
}

bool LineReader::next(std::string_view &line)
{
    if (position_ >= text_.size())
        return false;
    const size_t end = text_.find('\n', position_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(position_, stop - position_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    position_ = stop == text_.size() ? stop : stop + 1;
    return true;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '"'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

void split_cells(std::string_view line, char separator, QList<std::string_view> &cells)
{
    cells.clear();
    size_t start = 0;
    while (true) {
        const size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            cells.append(line.substr(start));
            return;
        }
        cells.append(line.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<double> parse_number(std::string_view cell, bool decimal_comma)
{
    std::string_view text = trimmed(cell);
    if (text.empty() || text.size() > MAX_NUMBER_CHARS)
        return std::nullopt;
    const auto equals_nocase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return (x | 0x20) == (y | 0x20); });
    };
    if (equals_nocase(text, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (text.front() == '+')
        text.remove_prefix(1);

    char buffer[MAX_NUMBER_CHARS];
    const size_t size = text.size();
    std::copy(text.begin(), text.end(), buffer);
    if (decimal_comma)
        std::replace(buffer, buffer + size, ',', '.');
    // Only plain decimals: from_chars would also take "inf" and hexadecimal forms otherwise.
    for (size_t i = 0; i < size; ++i) {
        const char c = buffer[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(buffer, buffer + size, value);
    if (error != std::errc() || end != buffer + size)
        return std::nullopt;
    return value;
}

} // namespace tavorin::csv
