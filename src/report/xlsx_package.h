#pragma once

#include "report/deflate_stream.h"
#include "report/xlsx_chart.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <variant>
#include <vector>

namespace tavorin::report {

class XlsxSharedStrings;
class XlsxSheet;

// zlib's level for every part. Measured on a million samples: level 2 as fast as 1 with a
// file 6 % smaller; 3 takes a quarter longer, 6 two thirds longer, for 4 and 11 % less.
inline constexpr int XLSX_DEFLATE_LEVEL = 2;

// A chart asked for on the sheet being written, placed when the sheet's widths are final.
struct PendingChart {
    LineChartData chart;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
};

// The workbook's package: sheets kept deflated as they are finished, then every part in the
// order Excel's writers use, as one zip.
class XlsxPackage {
public:
    // Finishes `sheet` as the next one, named `name` (UTF-8), showing `charts`. False when its
    // compression failed.
    bool add_sheet(std::string name, XlsxSheet &sheet, const std::vector<PendingChart> &charts);
    // The .xlsx file's bytes, or the Turkish reason they cannot be made.
    std::variant<QByteArray, QString> finish(const XlsxSharedStrings &strings);

private:
    struct Sheet {
        std::string name;
        DeflatedData data;
        std::vector<ChartAnchor> charts;
        std::size_t first_chart = 0; // the workbook's index of its first chart
    };

    std::vector<Sheet> sheets_;
    std::vector<LineChartData> charts_;
};

} // namespace tavorin::report
