#pragma once

// Pieces shared by the CSV readers: text checks, lines, cells and numbers, all over the raw
// UTF-8 bytes (no conversion of the whole file).

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavorin::csv {

// Valid UTF-8 without NUL bytes: what a text export can be.
bool is_readable_text(QByteArrayView bytes);

// The bytes without a leading UTF-8 byte-order mark.
std::string_view without_bom(QByteArrayView bytes);

// Walks lines ending in "\n", "\r\n" or the end of the text; the line ends are not included.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view &line);

private:
    std::string_view text_;
    size_t position_ = 0;
};

std::string_view trimmed(std::string_view text);

// Splits at every `separator`; cells keep their spaces.
void split_cells(std::string_view line, char separator, QList<std::string_view> &cells);

// A number cell: optional spaces, an optional sign, decimals (a decimal comma too when
// `decimal_comma` is set) and an exponent; "NaN" in any case is NaN. None for anything else.
std::optional<double> parse_number(std::string_view cell, bool decimal_comma = false);

inline QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tavorin::csv
