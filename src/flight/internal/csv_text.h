#pragma once

// Pieces shared by the CSV readers: text checks, records, cells and numbers, all over the raw
// UTF-8 bytes (no conversion of the whole file).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavorin::csv {

// Valid UTF-8 without NUL bytes: what a text export can be.
bool is_readable_text(QByteArrayView bytes);

// The bytes without a leading UTF-8 byte-order mark.
std::string_view without_bom(QByteArrayView bytes);

// Walks records ending in "\n", "\r\n" or the end of the text; the ends are not included.
// With a separator, quotes follow RFC 4180: a cell that starts with '"' (after spaces) runs
// to the lone '"' that closes it, across separators and line ends. A record starting with '#'
// is a comment and ends at its line's end. Without a separator every line is a record.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view &line, char separator = '\0');
    // The 1-based line on which the record last returned starts.
    qsizetype line_number() const { return line_number_; }

private:
    std::string_view text_;
    size_t position_ = 0;
    qsizetype line_number_ = 0;
    qsizetype next_line_number_ = 1;
};

std::string_view trimmed(std::string_view text);

// A cell of a record: its text without the quotes around it. Doubled quotes inside stay
// doubled in `text` (unquoted() undoes them); a quoted cell may hold separators and line ends.
struct Cell {
    std::string_view text;
    bool quoted = false;
    bool doubled_quotes = false;
};

// Walks the cells of one record without storing them, so a record of millions of separators
// costs no memory.
class CellReader {
public:
    CellReader(std::string_view record, char separator) : record_(record), separator_(separator) {}
    bool next(Cell &cell);

private:
    std::string_view record_;
    size_t position_ = 0;
    char separator_;
    bool done_ = false;
};

// The cell's text with doubled quotes made single.
std::string unquoted(const Cell &cell);

// The first `max_cells` cells of `record` (all when it has fewer); cells keep their spaces.
void split_cells(std::string_view record, char separator, QList<Cell> &cells, qsizetype max_cells);

// A number cell: optional spaces, an optional sign, decimals (a decimal comma too when
// `decimal_comma` is set) and an exponent; "NaN" in any case is NaN. None for anything else.
std::optional<double> parse_number(std::string_view cell, bool decimal_comma = false);

inline QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text that is not UTF-8 as UTF-8: decoded from the system's 8-bit encoding, or from
// Windows-1254 (Turkish) where the system's is UTF-8 itself. None for binary data
// (control bytes other than tab, CR and LF).
std::optional<QByteArray> utf8_from_8bit(QByteArrayView bytes);

// The bytes to read as UTF-8 text: `bytes` themselves when they are UTF-8 (no copy), else
// `converted` filled from the 8-bit encoding; none for binary data.
std::optional<QByteArrayView> readable_text(QByteArrayView bytes, QByteArray &converted);

} // namespace tavorin::csv
