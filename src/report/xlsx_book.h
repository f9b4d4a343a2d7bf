#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

namespace tavorin::report {

// Bytes of a finished document, or the Turkish reason it could not be made.
using DocumentBytes = std::variant<QByteArray, QString>;

// A cell holds at most 32,767 characters (UTF-16 units), as Excel counts them; a longer text
// makes Excel call the workbook damaged. Such a text is cut to that length, its last
// character "…".
constexpr qsizetype MAX_CELL_TEXT_UNITS = 32767;
QString cell_text_within_limit(const QString &value);

// One .xlsx workbook written in memory, sheet after sheet and rows in order: each sheet's
// cells are compressed as they come, so a million rows are held only deflated. Texts go into
// one shared table. The first failure is kept and every later write is skipped, so writers
// need not check each cell.
class XlsxBook {
public:
    XlsxBook();
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // A new sheet; later writes go to it. Nothing when the book has failed.
    void add_sheet(const QString &name);
    void number(std::uint32_t row, std::uint16_t column, double value);
    void text(std::uint32_t row, std::uint16_t column, const QString &value);
    // The same for text already in UTF-8, ending in a zero byte.
    void text_utf8(std::uint32_t row, std::uint16_t column, const char *value);
    // Texts in bold across one row.
    void heading(std::uint32_t row, const QStringList &captions);
    void column_width(std::uint16_t first, std::uint16_t last, double width_chars);
    void freeze_header_row();
    // A line chart of `value_column` over `x_column` of rows 1..last_row of sheet `data_sheet`,
    // placed on the current sheet at (row, column).
    void line_chart(const QString &data_sheet, std::uint16_t x_column, std::uint16_t value_column,
                    std::uint32_t last_row, const QString &title, const QString &x_title,
                    const QString &y_title, std::uint32_t row, std::uint16_t column);

    // Closes the book and gives its bytes.
    DocumentBytes finish();

private:
    struct State;
    template <typename Write> void guarded(const char *what, Write write);
    void finish_sheet();

    std::unique_ptr<State> state_;
    std::optional<QString> error_;
};

// Writes `bytes` as the whole file at `path` (atomically for a regular file, in place for a
// device or FIFO), or says why not.
std::optional<QString> save_document(const QString &path, const DocumentBytes &bytes);

} // namespace tavorin::report
