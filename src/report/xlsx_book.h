#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <variant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tavorin::report {

// Bytes of a finished document, or the Turkish reason it could not be made.
using DocumentBytes = std::variant<QByteArray, QString>;

// One workbook being written with libxlsxwriter into a scratch folder of its own, rows in order
// (constant memory: each row goes to disk once the next begins). The first failure is kept and
// every later write is skipped, so writers need not check each cell.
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
    void keep_error(int lxw_error_code, const char *what);

    QTemporaryDir scratch_;
    QString path_;
    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *bold_ = nullptr;
    std::optional<QString> error_;
};

// Writes `bytes` to `path` through a temporary file renamed over it (QSaveFile), or says why not.
std::optional<QString> save_document(const QString &path, const DocumentBytes &bytes);

} // namespace tavorin::report
