/*
 * Collects finished sheets in deflated form and assembles the workbook's zip archive from them.
 * add_sheet() fixes the charts' places and takes the sheet's compressed data; finish() describes
 * the whole package in an outline, which the parts listing its contents are written from, and then
 * adds the parts in order. Part names are derived from positions in the sheet and chart lists, so
 * the order of add_sheet() calls decides the numbering. finish() moves the sheet data out and can
 * be used once.
 */
#include "report/xlsx_package.h"

#include "report/xlsx_parts.h"
#include "report/xlsx_shared_strings.h"
#include "report/xlsx_sheet.h"
#include "report/zip_archive.h"

#include <QDateTime>

namespace tavorin::report {
namespace {

// Room for the parts other than the sheets: a few kibibytes each, deflated.
constexpr std::uint64_t SMALL_PARTS_BYTES = 256 * 1024;

} // namespace

bool XlsxPackage::add_sheet(std::string name, XlsxSheet &sheet,
                            const std::vector<PendingChart> &charts)
{
    // Taken before this sheet's charts are appended, so it is the index of the first of them:
    // after a sheet with two charts, the next one starts at 2 and its files at chart3.xml.
    Sheet finished{std::move(name), {}, {}, charts_.size()};
    // Has to come before sheet.finish(), which closes the sheet and gives up its data.
    if (!charts.empty())
        sheet.show_drawing();
    for (const PendingChart &pending : charts) {
        finished.charts.push_back(
            place_chart(pending.row, pending.column, CHART_WIDTH_PIXELS, CHART_HEIGHT_PIXELS,
                        [&](std::uint32_t column) { return sheet.column_pixels(column); }));
        charts_.push_back(pending.chart);
    }
    std::optional<DeflatedData> data = sheet.finish();
    if (!data)
        return false;
    finished.data = std::move(*data);
    sheets_.push_back(std::move(finished));
    return true;
}

std::variant<QByteArray, QString> XlsxPackage::finish(const XlsxSharedStrings &strings)
{
    PackageOutline outline;
    for (const Sheet &sheet : sheets_) {
        outline.sheet_names.push_back(sheet.name);
        // Sheets without charts have no drawing part and are not counted.
        outline.drawing_count += sheet.charts.empty() ? 0 : 1;
    }
    outline.chart_count = charts_.size();
    outline.shared_strings = !strings.empty();

    ZipArchive zip;
    std::uint64_t sheet_bytes = 0;
    for (const Sheet &sheet : sheets_)
        sheet_bytes += sheet.data.deflated_size();
    zip.reserve(sheet_bytes + SMALL_PARTS_BYTES);
    bool compressed = true;
    // Deflates one part and adds it. Callers ignore the result: a failed compression is remembered
    // in `compressed`, which stays false from then on and is checked once all parts are through.
    const auto add = [&](const std::string &name, const std::string &xml) {
        std::optional<DeflatedData> data = deflate_bytes(xml, XLSX_DEFLATE_LEVEL);
        compressed = compressed && data.has_value();
        return data && zip.add(name, std::move(*data));
    };
    // Calls `each` with the sheet's zero-based index and its one-based drawing number, passing
    // over sheets without charts. If only sheets 1 and 3 have charts, they get drawings 1 and 2.
    // All three uses below share this numbering, so the drawings and their relationships agree.
    const auto drawn = [&](const auto &each) {
        std::size_t drawing = 0;
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            if (!sheets_[i].charts.empty())
                each(i, ++drawing);
        }
    };
    add("[Content_Types].xml", content_types_xml(outline));
    add("_rels/.rels", root_rels_xml());
    add("xl/_rels/workbook.xml.rels", workbook_rels_xml(outline));
    // Sheet data is already deflated, so it goes to the zip directly instead of through add().
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        zip.add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::move(sheets_[i].data));
    add("xl/workbook.xml", workbook_xml(outline));
    for (std::size_t i = 0; i < charts_.size(); ++i)
        add("xl/charts/chart" + std::to_string(i + 1) + ".xml", chart_xml(charts_[i], i));
    drawn([&](std::size_t sheet, std::size_t drawing) {
        add("xl/drawings/drawing" + std::to_string(drawing) + ".xml",
            drawing_xml(sheets_[sheet].charts));
    });
    // The same flag is in the outline, so the part is present exactly when the outline announces
    // it.
    if (outline.shared_strings)
        add("xl/sharedStrings.xml", strings.xml());
    add("xl/theme/theme1.xml", theme_xml());
    add("xl/styles.xml", styles_xml());
    drawn([&](std::size_t sheet, std::size_t drawing) {
        add("xl/worksheets/_rels/sheet" + std::to_string(sheet + 1) + ".xml.rels",
            sheet_rels_xml(drawing));
    });
    drawn([&](std::size_t sheet, std::size_t drawing) {
        add("xl/drawings/_rels/drawing" + std::to_string(drawing) + ".xml.rels",
            drawing_rels_xml(sheets_[sheet].first_chart + 1, sheets_[sheet].charts.size()));
    });
    // The time is taken in UTC because the text ends in a literal Z; the quotes keep T and Z from
    // being read as format letters.
    const QString created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    add("docProps/core.xml", core_xml(created.toStdString()));
    add("docProps/app.xml", app_xml(outline));
    if (!compressed)
        return QStringLiteral("Çalışma kitabı yazılamadı: sıkıştırma başarısız oldu");
    std::optional<QByteArray> archive = zip.finish();
    if (!archive)
        return *zip.error();
    return std::move(*archive);
}

} // namespace tavorin::report
