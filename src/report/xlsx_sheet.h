#pragma once

#include "report/block_deflate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tavorin::report {

// The format's extent: 1,048,576 rows and 16,384 columns (A to XFD).
inline constexpr std::uint32_t SHEET_ROW_LIMIT = 1048576;
inline constexpr std::uint32_t SHEET_COLUMN_LIMIT = 16384;

// What became of a cell written to a sheet.
enum class CellOutcome { Written, OutOfOrder, OutOfRange, CompressionFailed };

// One worksheet (xl/worksheets/sheetN.xml) streamed cell by cell, rows in order and columns in
// order within a row. Its sheetData is compressed as it grows, so a million rows are held only
// deflated; what comes before it (extent, frozen pane, column widths), known only at the end,
// is compressed then and put in front.
class XlsxSheet {
public:
    // `first`: the sheet shown when the workbook opens. `level`: zlib's; `threads`: how many
    // blocks of rows are compressed at once.
    XlsxSheet(bool first, int level, unsigned threads);

    CellOutcome number(std::uint32_t row, std::uint32_t column, double value);
    // A text of the shared table by its index, in bold or plain.
    CellOutcome shared_text(std::uint32_t row, std::uint32_t column, std::uint32_t index,
                            bool bold);
    // Width of columns first..last in characters of the default font; a later call wins.
    void column_width(std::uint32_t first, std::uint32_t last, double width_chars);
    void freeze_header_row() { frozen_header_ = true; }
    // The sheet shows drawing rId1 of its relationships.
    void show_drawing() { has_drawing_ = true; }
    // A column's width on screen, for placing a drawing.
    std::uint32_t column_pixels(std::uint32_t column) const;

    // The sheet's whole XML as one zip entry's data, or none when compression failed.
    std::optional<DeflatedData> finish();

private:
    CellOutcome begin_cell(std::uint32_t row, std::uint32_t column);
    bool flush_rows(bool always);
    std::string head_xml() const;
    std::string tail_xml() const;

    bool first_;
    int level_;
    bool frozen_header_ = false;
    bool has_drawing_ = false;
    bool failed_ = false;
    std::map<std::uint32_t, double> widths_chars_; // by column
    BlockDeflate rows_stream_;
    std::string rows_; // sheetData's XML not yet compressed
    std::optional<std::uint32_t> open_row_;
    std::uint32_t last_column_ = 0;
    std::string row_number_; // of the open row, one-based as written
    std::uint32_t first_row_ = SHEET_ROW_LIMIT;
    std::uint32_t last_row_ = 0;
    std::uint32_t first_column_ = SHEET_COLUMN_LIMIT;
    std::uint32_t last_column_used_ = 0;
};

} // namespace tavorin::report
