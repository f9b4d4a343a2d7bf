/*
 * Builds a workbook in memory behind one sticky error and saves finished documents to disk. Cell
 * and layout calls pass through guarded(), which hands them the open sheet and turns a bad outcome
 * or lack of memory into error_. Adding a sheet closes the one before it, moving its cells and
 * pending charts into the package; finish() closes the last sheet and has the package assemble the
 * archive with the shared texts. A sheet must therefore be added before anything is written, and
 * an earlier sheet can't be reopened.
 */
#include "report/xlsx_book.h"

#include "common/text_format.h"
#include "common/whole_file_writer.h"
#include "report/xlsx_chart.h"
#include "report/xlsx_package.h"
#include "report/xlsx_shared_strings.h"
#include "report/xlsx_sheet.h"

#include <new>
#include <vector>

namespace tavorin::report {

QString cell_text_within_limit(const QString &value)
{
    if (value.size() <= MAX_CELL_TEXT_UNITS)
        return value;
    // Cut between characters, never inside a surrogate pair; "…" is one unit.
    qsizetype kept = MAX_CELL_TEXT_UNITS - 1;
    // Normally 32,766 units are kept and "…" makes 32,767. If the last kept unit, at index 32,765,
    // opens a surrogate pair, it is dropped too and the result is 32,766 units long.
    if (value.at(kept - 1).isHighSurrogate())
        --kept;
    return value.left(kept) + QChar(0x2026);
}

namespace {

// Excel's rules for a sheet's name: 1 to 31 characters, none of []:*?/\, no apostrophe at
// either end.
bool valid_sheet_name(const QString &name)
{
    // size() counts UTF-16 units, so a character outside the basic plane uses two of the 31.
    if (name.isEmpty() || name.size() > 31 || name.startsWith('\'') || name.endsWith('\''))
        return false;
    for (const QChar c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    }
    return true;
}

// The words put in brackets after the kind of write that failed. Written gives an empty text, but
// guarded() doesn't ask for it. Without a default label, compilers can warn when a new outcome is
// not handled.
QString cell_failure(CellOutcome outcome)
{
    switch (outcome) {
    case CellOutcome::OutOfRange: return QStringLiteral("hücre sayfanın sınırları dışında");
    case CellOutcome::OutOfOrder:
        return QStringLiteral("hücreler satır ve sütun sırasıyla yazılmalı");
    case CellOutcome::CompressionFailed: return QStringLiteral("sıkıştırma başarısız oldu");
    case CellOutcome::Written: break;
    }
    return QString();
}

} // namespace

struct XlsxBook::State {
    XlsxPackage package;
    XlsxSharedStrings strings;
    // Null before the first sheet and after finish_sheet(); guarded() reports a write made then as
    // a missing sheet.
    std::unique_ptr<XlsxSheet> sheet; // the one being written
    QString sheet_name;
    // Charts wait here until their sheet is closed, because their end cells depend on its column
    // widths.
    std::vector<PendingChart> sheet_charts;
    // Names of the sheets added so far, used to refuse duplicates and to tell the first sheet from
    // later ones.
    QStringList names;
};

XlsxBook::XlsxBook() : state_(std::make_unique<State>()) {}

XlsxBook::~XlsxBook() = default;

// Runs `write` on the open sheet unless the book has already failed. `what` names the kind of
// write in the error text. Work done inside the callback, such as adding to the shared strings, is
// skipped after a failure and has its bad_alloc caught here; work done before the call has
// neither.
template <typename Write> void XlsxBook::guarded(const char *what, Write write)
{
    if (error_)
        return;
    if (!state_->sheet) {
        error_ = format_text("Çalışma kitabı yazılamadı ({}): sayfa eklenmedi", what);
        return;
    }
    try {
        const CellOutcome outcome = write(*state_->sheet);
        if (outcome != CellOutcome::Written)
            error_ = format_text("Çalışma kitabı yazılamadı ({}): {}", what, cell_failure(outcome));
    } catch (const std::bad_alloc &) {
        error_ = format_text("Çalışma kitabı yazılamadı ({}): bellek yetmedi", what);
    }
}

void XlsxBook::add_sheet(const QString &name)
{
    if (error_)
        return;
    // Excel treats names that differ only in case as the same, so "Veri" and "VERI" can't both be
    // added. A refused name fails the whole book, not just this sheet.
    if (!valid_sheet_name(name) || state_->names.contains(name, Qt::CaseInsensitive)) {
        error_ = QStringLiteral("Çalışma sayfası eklenemedi: ") + name;
        return;
    }
    // The open sheet must be handed to the package before state_->sheet is replaced, or its cells
    // and charts would be lost. Closing it can fail, hence the second look at error_.
    finish_sheet();
    if (error_)
        return;
    try {
        state_->sheet = std::make_unique<XlsxSheet>(state_->names.isEmpty(), XLSX_DEFLATE_LEVEL,
                                                    deflate_threads());
        state_->sheet_name = name;
        state_->names.append(name);
    } catch (const std::bad_alloc &) {
        error_ = QStringLiteral("Çalışma sayfası eklenemedi: bellek yetmedi");
    }
}

void XlsxBook::finish_sheet()
{
    State &state = *state_;
    if (!state.sheet || error_)
        return;
    try {
        if (!state.package.add_sheet(state.sheet_name.toStdString(), *state.sheet,
                                     state.sheet_charts))
            error_ = QStringLiteral("Çalışma kitabı yazılamadı (sayfa): sıkıştırma başarısız oldu");
    } catch (const std::bad_alloc &) {
        error_ = QStringLiteral("Çalışma kitabı yazılamadı (sayfa): bellek yetmedi");
    }
    // Done on success and failure alike, so that the next sheet doesn't inherit these charts.
    state.sheet.reset();
    state.sheet_charts.clear();
}

void XlsxBook::number(std::uint32_t row, std::uint16_t column, double value)
{
    guarded("sayı", [&](XlsxSheet &sheet) { return sheet.number(row, column, value); });
}

void XlsxBook::text(std::uint32_t row, std::uint16_t column, const QString &value)
{
    // An empty text writes no cell at all, so it neither needs an open sheet nor takes part in the
    // row and column order.
    if (value.isEmpty())
        return;
    const std::string utf8 = cell_text_within_limit(value).toStdString();
    guarded("metin", [&](XlsxSheet &sheet) {
        // The cell holds only an index into the shared table; the last argument is the bold flag,
        // which heading() sets.
        return sheet.shared_text(row, column, state_->strings.index_of(utf8), false);
    });
}

void XlsxBook::text_utf8(std::uint32_t row, std::uint16_t column, const char *value)
{
    if (value[0] == '\0')
        return;
    guarded("metin", [&](XlsxSheet &sheet) {
        return sheet.shared_text(row, column, state_->strings.index_of(value), false);
    });
}

void XlsxBook::heading(std::uint32_t row, const QStringList &captions)
{
    // Captions start at column 0, and an empty one is still written, unlike in text(). The loop
    // stops at the first error.
    for (qsizetype column = 0; column < captions.size() && !error_; ++column) {
        guarded("başlık", [&](XlsxSheet &sheet) {
            return sheet.shared_text(row, static_cast<std::uint16_t>(column),
                                     state_->strings.index_of(captions[column].toStdString()),
                                     true);
        });
    }
}

void XlsxBook::column_width(std::uint16_t first, std::uint16_t last, double width_chars)
{
    guarded("sütun", [&](XlsxSheet &sheet) {
        // The sheet's call reports no outcome, so Written stands in for success; guarded() still
        // checks for an open sheet and for memory.
        sheet.column_width(first, last, width_chars);
        return CellOutcome::Written;
    });
}

void XlsxBook::freeze_header_row()
{
    guarded("bölme", [&](XlsxSheet &sheet) {
        sheet.freeze_header_row();
        return CellOutcome::Written;
    });
}

void XlsxBook::line_chart(const QString &data_sheet, std::uint16_t x_column,
                          std::uint16_t value_column, std::uint32_t last_row, const QString &title,
                          const QString &x_title, const QString &y_title, std::uint32_t row,
                          std::uint16_t column)
{
    // Row 0 is the header, so a last_row of 0 means there are no data rows, and no chart is added.
    if (last_row < 1)
        return;
    guarded("grafik", [&](XlsxSheet &) {
        if (row >= SHEET_ROW_LIMIT || last_row >= SHEET_ROW_LIMIT)
            return CellOutcome::OutOfRange;
        // The sheet's own object is untouched here: the chart is only queued, and place_chart()
        // runs when the sheet is closed. Widths set after this call therefore still count.
        state_->sheet_charts.push_back(
            {LineChartData{data_sheet.toStdString(), x_column, value_column, last_row,
                           title.toStdString(), x_title.toStdString(), y_title.toStdString()},
             row, column});
        return CellOutcome::Written;
    });
}

DocumentBytes XlsxBook::finish()
{
    finish_sheet();
    if (error_)
        return *error_;
    try {
        DocumentBytes archive = state_->package.finish(state_->strings);
        // A second finish() returns this text instead of assembling the package again, which has
        // given up its sheet data. The value returned now may itself be the package's failure
        // text.
        error_ = QStringLiteral("Çalışma kitabı kapandı"); // nothing is written after this
        return archive;
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Çalışma kitabı yazılamadı: bellek yetmedi");
    }
}

std::optional<QString> save_document(const QString &path, const DocumentBytes &bytes)
{
    // A document that could not be made returns its own reason, and nothing at `path` is touched.
    if (const auto *error = std::get_if<QString>(&bytes))
        return *error;
    const QByteArray &data = std::get<QByteArray>(bytes);
    const auto failure = write_whole_file(path, data);
    if (!failure)
        return std::nullopt;
    switch (failure->step) {
    case WholeFileFailure::Step::Open:
        return format_text("Dosya açılamadı: {}: {}", path, failure->reason);
    case WholeFileFailure::Step::Write:
        return format_text("Dosyaya yazılamadı: {}: {}", path, failure->reason);
    // Leaves the switch for the message below, which also covers a step without a case of its own.
    case WholeFileFailure::Step::Commit: break;
    }
    return format_text("Dosya kaydedilemedi: {}: {}", path, failure->reason);
}

} // namespace tavorin::report
