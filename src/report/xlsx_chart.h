#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavorin::report {

// A scatter chart of straight lines without markers or legend: `value_column` over `x_column`
// of rows 1..last_row (zero-based; row 0 is the header) of sheet `data_sheet`. Texts in UTF-8.
struct LineChartData {
    std::string data_sheet;
    std::uint32_t x_column = 0;
    std::uint32_t value_column = 0;
    std::uint32_t last_row = 0;
    std::string title;
    std::string x_title;
    std::string y_title;
};

// Where a chart lies on its sheet: from the top left of cell (from_row, from_column) to
// (to_row, to_column) and the pixels into that cell.
struct ChartAnchor {
    std::uint32_t from_row = 0;
    std::uint32_t from_column = 0;
    std::uint32_t to_row = 0;
    std::uint32_t to_column = 0;
    std::uint32_t to_row_pixels = 0;
    std::uint32_t to_column_pixels = 0;
};

// A chart's size on screen: Excel's default 480 x 288 pixels, scaled by 2 and 1.5.
inline constexpr std::uint32_t CHART_WIDTH_PIXELS = 960;
inline constexpr std::uint32_t CHART_HEIGHT_PIXELS = 432;

// xl/charts/chartN.xml of the workbook's chart `chart_index` (zero-based).
std::string chart_xml(const LineChartData &chart, std::size_t chart_index);

// The anchor of a chart placed at (row, column), rows of the default 20 pixels.
ChartAnchor place_chart(std::uint32_t row, std::uint32_t column, std::uint32_t width_pixels,
                        std::uint32_t height_pixels,
                        const std::function<std::uint32_t(std::uint32_t)> &column_pixels);

// xl/drawings/drawingN.xml holding the charts of one sheet, chart i as relationship rId(i+1).
std::string drawing_xml(const std::vector<ChartAnchor> &charts);
// Its relationships: rId1.. to charts first_chart_number.. (one-based, as in the file names).
std::string drawing_rels_xml(std::size_t first_chart_number, std::size_t count);
// A sheet's relationships: rId1 to its drawing.
std::string sheet_rels_xml(std::size_t drawing_number);

} // namespace tavorin::report
