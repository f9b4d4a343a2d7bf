/*
 * Writes a workbook through libxlsxwriter into a scratch folder and hands it back as bytes, which
 * a separate function saves to disk. The first failure is kept in `error_`; later writing calls
 * then do nothing, so a caller can write everything and check only the result of finish(). A sheet
 * must be added before cells, headings or charts, which go to the sheet added last.
 */
#include "report/xlsx_book.h"

#include "common/text_format.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <xlsxwriter.h>

namespace tavorin::report {

XlsxBook::XlsxBook()
{
    if (!scratch_.isValid()) {
        error_ = QStringLiteral("Geçici klasör oluşturulamadı: ") + scratch_.errorString();
        return;
    }
    path_ = scratch_.filePath(QStringLiteral("kitap.xlsx"));
    const QByteArray path = QFile::encodeName(path_);
    QByteArray tmpdir = QFile::encodeName(scratch_.path());
    lxw_workbook_options options{};
    // Rows are flushed to a temporary file as writing moves on, which keeps memory flat for long
    // flights. Cells must therefore be written in row order, because an earlier row cannot be
    // reached once a later one has begun.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_TRUE; // a million rows pass the 4 GiB of plain zip's sizes uncompressed
    book_ = workbook_new_opt(path.constData(), &options);
    if (!book_) {
        error_ = QStringLiteral("Çalışma kitabı oluşturulamadı");
        return;
    }
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
}

XlsxBook::~XlsxBook()
{
    // Reached when finish() did not already close the book; finish() clears the pointer, so it is
    // not freed twice.
    if (book_)
        workbook_close(book_); // frees it; the scratch folder goes with this object
}

void XlsxBook::keep_error(int lxw_error_code, const char *what)
{
    // Keeps the first error, which is nearest the cause. `what` names the kind of content being
    // written in the message.
    if (lxw_error_code == LXW_NO_ERROR || error_)
        return;
    error_ = format_text("Çalışma kitabı yazılamadı ({}): {}", what,
                         lxw_strerror(static_cast<lxw_error>(lxw_error_code)));
}

void XlsxBook::add_sheet(const QString &name)
{
    if (error_)
        return;
    sheet_ = workbook_add_worksheet(book_, name.toUtf8().constData());
    if (!sheet_)
        error_ = QStringLiteral("Çalışma sayfası eklenemedi: ") + name;
}

void XlsxBook::number(std::uint32_t row, std::uint16_t column, double value)
{
    if (!error_)
        keep_error(worksheet_write_number(sheet_, row, column, value, nullptr), "sayı");
}

void XlsxBook::text(std::uint32_t row, std::uint16_t column, const QString &value)
{
    // An empty text leaves the cell unwritten and is not an error.
    if (!error_ && !value.isEmpty())
        keep_error(worksheet_write_string(sheet_, row, column, value.toUtf8().constData(), nullptr),
                   "metin");
}

// For text already in UTF-8, sparing a QString conversion per cell. `value` must not be null,
// since its first byte is read.
void XlsxBook::text_utf8(std::uint32_t row, std::uint16_t column, const char *value)
{
    if (!error_ && value[0] != '\0')
        keep_error(worksheet_write_string(sheet_, row, column, value, nullptr), "metin");
}

void XlsxBook::heading(std::uint32_t row, const QStringList &captions)
{
    // Captions start at column 0, and the loop stops at the first one that fails.
    for (qsizetype column = 0; column < captions.size() && !error_; ++column) {
        keep_error(worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column),
                                          captions[column].toUtf8().constData(), bold_),
                   "başlık");
    }
}

void XlsxBook::column_width(std::uint16_t first, std::uint16_t last, double width_chars)
{
    if (!error_)
        keep_error(worksheet_set_column(sheet_, first, last, width_chars, nullptr), "sütun");
}

void XlsxBook::freeze_header_row()
{
    if (!error_)
        worksheet_freeze_panes(sheet_, 1, 0);
}

void XlsxBook::line_chart(const QString &data_sheet, std::uint16_t x_column,
                          std::uint16_t value_column, std::uint32_t last_row, const QString &title,
                          const QString &x_title, const QString &y_title, std::uint32_t row,
                          std::uint16_t column)
{
    // Rows count from 0 and the headings hold row 0, so data run from 1 to `last_row`. Three
    // samples give rows 1 to 3; a `last_row` of 0 means no data, and no chart is added.
    if (error_ || last_row < 1)
        return;
    // A scatter chart places points by their x value, whereas a line chart would space them evenly
    // as categories.
    lxw_chart *chart = workbook_add_chart(book_, LXW_CHART_SCATTER_STRAIGHT);
    if (!chart) {
        error_ = QStringLiteral("Grafik eklenemedi");
        return;
    }
    const QByteArray sheet = data_sheet.toUtf8();
    lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, sheet.constData(), 1, x_column, last_row, x_column);
    chart_series_set_values(series, sheet.constData(), 1, value_column, last_row, value_column);
    chart_title_set_name(chart, title.toUtf8().constData());
    chart_axis_set_name(chart->x_axis, x_title.toUtf8().constData());
    chart_axis_set_name(chart->y_axis, y_title.toUtf8().constData());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    lxw_chart_options options{};
    options.x_scale = 2.0;
    options.y_scale = 1.5;
    // The chart goes on the current sheet, which may differ from `data_sheet`, where its ranges
    // point.
    keep_error(worksheet_insert_chart_opt(sheet_, row, column, chart, &options), "grafik");
}

DocumentBytes XlsxBook::finish()
{
    // No book means that the constructor failed or that finish() has already run; either way an
    // error text is returned.
    if (!book_)
        return error_.value_or(QStringLiteral("Çalışma kitabı oluşturulamadı"));
    // Closed even after an earlier error, because closing is also what frees the book. The earlier
    // error is then reported ahead of any from closing.
    const lxw_error closed = workbook_close(book_);
    book_ = nullptr;
    if (error_)
        return *error_;
    if (closed != LXW_NO_ERROR)
        return format_text("Çalışma kitabı yazılamadı: {}", lxw_strerror(closed));
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Çalışma kitabı okunamadı: ") + file.errorString();
    return file.readAll();
}

// An error held in `bytes` is passed on before the path is touched. QSaveFile writes to a
// temporary file and replaces the target only on commit, so a failed write leaves an existing
// document as it was.
std::optional<QString> save_document(const QString &path, const DocumentBytes &bytes)
{
    if (const auto *error = std::get_if<QString>(&bytes))
        return *error;
    const QByteArray &data = std::get<QByteArray>(bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return format_text("Dosya açılamadı: {}: {}", path, file.errorString());
    // A short write counts as a failure too. The reason is taken before cancelling so that it
    // describes the write.
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return format_text("Dosyaya yazılamadı: {}: {}", path, reason);
    }
    if (!file.commit())
        return format_text("Dosya kaydedilemedi: {}: {}", path, file.errorString());
    return std::nullopt;
}

} // namespace tavorin::report
