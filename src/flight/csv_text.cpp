/*
 * Breaks delimited text into records, cells and numbers. is_readable_text judges the raw bytes and
 * without_bom turns them into a view; LineReader cuts out a record, which CellReader or
 * split_cells cuts into cells, and unquoted or parse_number reads a single cell. The two readers
 * must agree on quoting: LineReader lets a quoted cell run across newlines, and CellReader has to
 * find the same closing quote. Lines come out as views, so the text must outlive them.
 */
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

// Accepts well-formed UTF-8 only, and refuses a zero byte too, although UTF-8 allows it. Empty
// input passes.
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
        // The lead byte gives the length and the top bits of the code. C5 9F is a two-byte form:
        // C5 leaves 05, and 05 shifted by six with 1F added is 15F.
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
        // C0 80 decodes to 0, below 0x80, and ED A0 80 to the surrogate D800; both fail here
        // though their continuation bytes are well formed.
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

bool LineReader::next(std::string_view &line, char separator)
{
    if (position_ >= text_.size())
        return false;
    line_number_ = next_line_number_;
    const size_t size = text_.size();
    size_t stop = size;
    // Without a separator, or on a # line, quotes mean nothing and the first newline ends the
    // line, so a stray quote in a comment cannot swallow the records after it.
    if (separator == '\0' || text_[position_] == '#') {
        const size_t end = text_.find('\n', position_);
        stop = end == std::string_view::npos ? size : end;
    } else {
        bool cell_start = true;
        size_t i = position_;
        while (i < size) {
            const char c = text_[i];
            if (c == '\n') {
                stop = i;
                break;
            }
            if (cell_start && c == '"') {
                // To the lone quote that closes the cell; an unclosed one runs to the end.
                for (++i; i < size; ++i) {
                    if (text_[i] == '\n') {
                        ++next_line_number_;
                    } else if (text_[i] == '"') {
                        if (i + 1 < size && text_[i + 1] == '"')
                            ++i;
                        else
                            break;
                    }
                }
                // Steps past the closing quote. After an unclosed one i is already size, so the
                // loop ends with stop still at size.
                ++i;
                cell_start = false;
                continue;
            }
            // Spaces leave the flag alone, so a quote still opens a cell after leading blanks,
            // while one in the middle, as in 5", is an ordinary character.
            if (c != ' ')
                cell_start = c == separator;
            ++i;
        }
    }
    line = text_.substr(position_, stop - position_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    position_ = stop == size ? stop : stop + 1;
    ++next_line_number_;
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

bool CellReader::next(Cell &cell)
{
    if (done_)
        return false;
    // start only looks for an opening quote; an unquoted cell is cut from position_ and keeps its
    // leading spaces.
    size_t start = position_;
    while (start < record_.size() && record_[start] == ' ')
        ++start;
    if (start < record_.size() && record_[start] == '"') {
        cell.quoted = true;
        cell.doubled_quotes = false;
        size_t i = start + 1;
        for (; i < record_.size(); ++i) {
            if (record_[i] != '"')
                continue;
            if (i + 1 < record_.size() && record_[i + 1] == '"') {
                cell.doubled_quotes = true;
                ++i;
                continue;
            }
            break;
        }
        cell.text = record_.substr(start + 1, std::min(i, record_.size()) - start - 1);
        // Whatever stands between the closing quote and the separator is not the cell's.
        const size_t end = i < record_.size() ? record_.find(separator_, i + 1) : i;
        // npos is also beyond the size, so a missing separator ends the record. After a trailing
        // separator done_ stays false, and one more, empty cell is returned.
        done_ = end >= record_.size();
        position_ = done_ ? record_.size() : end + 1;
        return true;
    }
    cell.quoted = false;
    cell.doubled_quotes = false;
    const size_t end = record_.find(separator_, position_);
    if (end == std::string_view::npos) {
        cell.text = record_.substr(position_);
        done_ = true;
        return true;
    }
    cell.text = record_.substr(position_, end - position_);
    position_ = end + 1;
    return true;
}

std::string unquoted(const Cell &cell)
{
    std::string text(cell.text);
    if (!cell.doubled_quotes)
        return text;
    std::string single;
    single.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        single.push_back(text[i]);
        // Skips the second quote of a pair: a ""b"" becomes a "b".
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return single;
}

void split_cells(std::string_view record, char separator, QList<Cell> &cells, qsizetype max_cells)
{
    cells.clear();
    CellReader reader(record, separator);
    Cell cell;
    while (cells.size() < max_cells && reader.next(cell))
        cells.append(cell);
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
    // from_chars takes a leading minus but not a plus.
    if (text.front() == '+')
        text.remove_prefix(1);

    char buffer[MAX_NUMBER_CHARS];
    const size_t size = text.size();
    std::copy(text.begin(), text.end(), buffer);
    // 1,5 becomes 1.5. A point used for thousands makes 1.234,5 into 1.234.5, where from_chars
    // stops at the second point and the cell is refused.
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
    // Text left over, as in 12-3, or a value out of range, as 1e999, refuses the cell rather than
    // giving part of it.
    if (error != std::errc() || end != buffer + size)
        return std::nullopt;
    return value;
}

} // namespace tavorin::csv
