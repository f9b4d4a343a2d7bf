/*
 * Streams one worksheet's cells into a text buffer that is compressed block by block, and puts the
 * XML around them together at the end. Each cell goes through begin_cell(), which checks its
 * position, opens or closes rows and tracks the used extent; number() and shared_text() then
 * complete the element. finish() closes the last row, compresses the head and tail separately and
 * joins the three pieces in document order. A compression failure sets failed_, after which cells
 * are refused and finish() returns nothing.
 */
#include "report/xlsx_sheet.h"

#include "report/xlsx_cell_text.h"
#include "report/xml_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavorin::report {
namespace {

// Uncompressed sheetData gathered into one block before it is handed to be compressed.
constexpr std::size_t ROWS_FLUSH_BYTES = 1024 * 1024;
// Calibri 11, the default font: its digit is 7 pixels wide and a column has 5 more.
constexpr double DIGIT_PIXELS = 7;
constexpr std::uint32_t COLUMN_PADDING_PIXELS = 5;
constexpr double DEFAULT_WIDTH_CHARS = 8.43;

// Rounds to whole pixels by adding a half and truncating. The default 8.43 characters give 59.01,
// so 59 pixels, plus 5 of padding: 64.
std::uint32_t pixels_of_width(double width_chars)
{
    if (width_chars <= 0)
        return 0;
    // Below one character the padding shrinks along with the width: 0.5 gives 6 pixels. At exactly
    // 1 both formulas give 12, so there is no jump.
    if (width_chars < 1)
        return static_cast<std::uint32_t>(width_chars * (DIGIT_PIXELS + COLUMN_PADDING_PIXELS) +
                                          0.5);
    return static_cast<std::uint32_t>(width_chars * DIGIT_PIXELS + 0.5) + COLUMN_PADDING_PIXELS;
}

// The width as stored: whole pixels over the digit's width, in 1/256 of a character.
double stored_width(double width_chars)
{
    // For 8.43 characters: 64 pixels over 7 is 9.142857, times 256 is 2340.57, cut to 2340, stored
    // as 9.140625.
    const double pixels = pixels_of_width(width_chars);
    return std::floor(pixels / DIGIT_PIXELS * 256.0) / 256.0;
}

} // namespace

XlsxSheet::XlsxSheet(bool first, int level, unsigned threads)
    : first_(first), level_(level), rows_stream_(level, threads)
{
    // The extra room is for the row that crosses the threshold, since the buffer is flushed only
    // between rows.
    rows_.reserve(ROWS_FLUSH_BYTES + 4096);
}

// On Written the c element's start tag is still open after its r attribute, so the caller must add
// any further attributes, the closing bracket, the value and the end tag. On any other outcome the
// caller must append nothing.
CellOutcome XlsxSheet::begin_cell(std::uint32_t row, std::uint32_t column)
{
    if (failed_)
        return CellOutcome::CompressionFailed;
    if (row >= SHEET_ROW_LIMIT || column >= SHEET_COLUMN_LIMIT)
        return CellOutcome::OutOfRange;
    // Gaps are fine, repeats are not: after row 4, column 2, the cell (4, 2) is refused, while (4,
    // 5) and (7, 0) are accepted.
    if (open_row_ && (row < *open_row_ || (row == *open_row_ && column <= last_column_)))
        return CellOutcome::OutOfOrder;
    if (!open_row_ || row != *open_row_) {
        if (open_row_)
            rows_ += "</row>";
        // Checked only when a new row starts, after the previous one was closed, so a block handed
        // over here ends with a complete row.
        if (rows_.size() >= ROWS_FLUSH_BYTES && !flush_rows(false))
            return CellOutcome::CompressionFailed;
        open_row_ = row;
        // Kept as text because every cell of the row repeats it in its reference.
        row_number_ = std::to_string(row + 1);
        rows_ += "<row r=\"";
        rows_ += row_number_;
        rows_ += "\">";
        // The minimums start at the sheet's limits, so the first cell replaces them. Rows only
        // ascend, so the last row needs no comparison, but a later row may end further left, hence
        // the maximum for columns.
        first_row_ = std::min(first_row_, row);
        last_row_ = row;
    }
    last_column_ = column;
    first_column_ = std::min(first_column_, column);
    last_column_used_ = std::max(last_column_used_, column);
    rows_ += "<c r=\"";
    append_column_letters(rows_, column);
    rows_ += row_number_;
    rows_ += '"';
    return CellOutcome::Written;
}

CellOutcome XlsxSheet::number(std::uint32_t row, std::uint32_t column, double value)
{
    const CellOutcome outcome = begin_cell(row, column);
    if (outcome != CellOutcome::Written)
        return outcome;
    if (!std::isfinite(value)) {
        rows_ += " t=\"e\"><v>#NUM!</v></c>"; // a number no cell can hold, shown as Excel's error
        return outcome;
    }
    rows_ += "><v>";
    append_cell_number(rows_, value);
    rows_ += "</v></c>";
    return outcome;
}

CellOutcome XlsxSheet::shared_text(std::uint32_t row, std::uint32_t column, std::uint32_t index,
                                   bool bold)
{
    const CellOutcome outcome = begin_cell(row, column);
    if (outcome != CellOutcome::Written)
        return outcome;
    rows_ += bold ? " s=\"1\" t=\"s\"><v>" : " t=\"s\"><v>"; // style 1: the bold font
    rows_ += std::to_string(index);
    rows_ += "</v></c>";
    return outcome;
}

void XlsxSheet::column_width(std::uint32_t first, std::uint32_t last, double width_chars)
{
    // The second condition stops at the sheet's edge however large `last` is, and a `first` beyond
    // `last` sets nothing.
    for (std::uint32_t column = first; column <= last && column < SHEET_COLUMN_LIMIT; ++column)
        widths_chars_[column] = width_chars;
}

std::uint32_t XlsxSheet::column_pixels(std::uint32_t column) const
{
    const auto found = widths_chars_.find(column);
    return pixels_of_width(found == widths_chars_.end() ? DEFAULT_WIDTH_CHARS : found->second);
}

bool XlsxSheet::flush_rows(bool always)
{
    if (!always && rows_.size() < ROWS_FLUSH_BYTES)
        return true;
    // Once failed, the short circuit keeps further blocks from being written to the stream. The
    // buffer is then replaced, because a moved-from string has no specified content, and its
    // capacity is reserved anew.
    failed_ = failed_ || !rows_stream_.write(std::move(rows_));
    rows_ = std::string();
    rows_.reserve(ROWS_FLUSH_BYTES + 4096);
    return !failed_;
}

// Depends on the final extent and widths, so finish() calls it after the last cell. The element
// order is set by the format: dimension, views, row defaults, columns, then the data.
std::string XlsxSheet::head_xml() const
{
    std::string out = XML_DECLARATION;
    out += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    out += "<dimension ref=\"";
    if (open_row_) {
        out += cell_reference(first_row_, first_column_);
        // A single used cell is written as one reference instead of a range.
        if (first_row_ != last_row_ || first_column_ != last_column_used_)
            out += ':' + cell_reference(last_row_, last_column_used_);
    } else {
        out += "A1";
    }
    out += "\"/><sheetViews><sheetView ";
    if (first_)
        out += "tabSelected=\"1\" ";
    out += "workbookViewId=\"0\"";
    if (frozen_header_) {
        out += "><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
               "<selection pane=\"bottomLeft\"/></sheetView>";
    } else {
        out += "/>";
    }
    out += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!widths_chars_.empty()) {
        out += "<cols>";
        // Neighbouring columns of one width share a col element.
        for (auto run = widths_chars_.begin(); run != widths_chars_.end();) {
            // The map is sorted by column, so a run is found by looking ahead. If columns 0, 1, 2
            // and 4 have the same width, the first element spans 1 to 3 and the second, after the
            // gap, is 5 to 5.
            auto end = std::next(run);
            std::uint32_t last = run->first;
            while (end != widths_chars_.end() && end->first == last + 1 &&
                   end->second == run->second) {
                last = end->first;
                ++end;
            }
            out += "<col min=\"" + std::to_string(run->first + 1) + "\" max=\"" +
                   std::to_string(last + 1) + "\" width=\"";
            append_cell_number(out, stored_width(run->second));
            out += "\" customWidth=\"1\"/>";
            run = end;
        }
        out += "</cols>";
    }
    // Without cells the element closes itself, and tail_xml() tests the same open_row_ to leave
    // out the end tag.
    out += open_row_ ? "<sheetData>" : "<sheetData/>";
    return out;
}

std::string XlsxSheet::tail_xml() const
{
    std::string out = open_row_ ? "</sheetData>" : "";
    out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/>";
    if (has_drawing_)
        out += "<drawing r:id=\"rId1\"/>";
    out += "</worksheet>";
    return out;
}

// Meant as the last call: it ends the open row without clearing open_row_, which the head and tail
// still need to tell whether there are any rows.
std::optional<DeflatedData> XlsxSheet::finish()
{
    if (open_row_)
        rows_ += "</row>";
    // The result can be ignored here, as a failure is kept in failed_ and tested below.
    flush_rows(true);
    std::optional<DeflatedData> rows = rows_stream_.take_piece();
    if (failed_ || !rows)
        return std::nullopt;
    std::optional<DeflatedData> head = deflate_piece(head_xml(), level_);
    std::optional<DeflatedData> tail = deflate_piece(tail_xml(), level_);
    if (!head || !tail)
        return std::nullopt;
    std::vector<DeflatedData> pieces;
    pieces.push_back(std::move(*head));
    pieces.push_back(std::move(*rows));
    pieces.push_back(std::move(*tail));
    return join_pieces(std::move(pieces));
}

} // namespace tavorin::report
