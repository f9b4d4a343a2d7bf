/*
 * Writes the XML of scatter charts, of the drawings that hold them and of the relationships that
 * tie sheet, drawing and chart together. place_chart() turns a size in pixels into an end cell
 * with leftover pixels, which drawing_xml() then writes out. The parts find one another by number:
 * relationship ids start at 1 in each drawing, while chart file names count through the whole
 * workbook. drawing_xml() and drawing_rels_xml() must therefore be given the same charts in the
 * same order.
 */
#include "report/xlsx_chart.h"

#include "report/xlsx_cell_text.h"
#include "report/xml_text.h"

namespace tavorin::report {
namespace {

constexpr std::uint32_t ROW_PIXELS = 20; // 15 points
// Office measures drawings in EMU, 914,400 to the inch; at 96 pixels to the inch that is 9525 per
// pixel.
constexpr std::uint32_t EMU_PER_PIXEL = 9525;

// `upright` turns the text to read from bottom to top: rot counts in 60,000ths of a degree, so
// -5400000 is -90 degrees.
std::string title_xml(const std::string &text, bool upright)
{
    std::string out = "<c:title><c:tx><c:rich><a:bodyPr";
    if (upright)
        out += " rot=\"-5400000\" vert=\"horz\"";
    out += "/><a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:rPr lang=\"en-US\"/><a:t>";
    // The text goes through append_xml_text() because a title may hold characters such as & or <,
    // which can't stand bare in XML.
    append_xml_text(out, text);
    out += "</a:t></a:r></a:p></c:rich></c:tx><c:layout/></c:title>";
    return out;
}

// 'Sheet name'!$A$2:$A$59, the name quoted with its apostrophes doubled.
std::string range_formula(const std::string &sheet, std::uint32_t column, std::uint32_t last_row)
{
    // An apostrophe would end the quoted name, so it is doubled: sheet Ay's with column 1 and
    // last_row 58 gives 'Ay''s'!$B$2:$B$59.
    std::string quoted = "'";
    for (const char c : sheet) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    std::string letters;
    append_column_letters(letters, column);
    // The range starts at $2 because zero-based row 0, the header, is row 1 in a formula; last_row
    // + 1 makes the same shift at the end.
    return quoted + "'!$" + letters + "$2:$" + letters + "$" + std::to_string(last_row + 1);
}

// One value axis. `id` is its own and `crossing_id` that of the axis it crosses, so the two axes
// of a chart are written with the ids swapped. `position` is the side it lies on, "b" for bottom
// or "l" for left.
std::string axis_xml(std::uint32_t id, std::uint32_t crossing_id, const char *position,
                     bool gridlines, const std::string &title, bool upright_title)
{
    std::string out = "<c:valAx><c:axId val=\"" + std::to_string(id) +
                      "\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:axPos val=\"" +
                      position + "\"/>";
    if (gridlines)
        out += "<c:majorGridlines/>";
    out += title_xml(title, upright_title);
    out += "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:tickLblPos val=\"nextTo\"/>"
           "<c:crossAx val=\"" +
           std::to_string(crossing_id) +
           "\"/><c:crosses val=\"autoZero\"/><c:crossBetween val=\"midCat\"/></c:valAx>";
    return out;
}

} // namespace

std::string chart_xml(const LineChartData &chart, std::size_t chart_index)
{
    // Axis ids as Excel's writers number them: 5001 + the chart's index, then 0001 and 0002.
    const auto base = static_cast<std::uint32_t>((5001 + chart_index) * 10000);
    // The first chart, index 0, gets 50010001 and 50010002, the second 50020001 and 50020002, so
    // axis ids don't repeat between neighbouring charts.
    const std::uint32_t x_axis = base + 1;
    const std::uint32_t y_axis = base + 2;
    std::string out = XML_DECLARATION;
    out += "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<c:lang val=\"en-US\"/><c:chart>";
    out += title_xml(chart.title, false);
    // The x and y ranges are written as formulas without cached values, so the program that opens
    // the workbook has to read the cells to draw the line.
    out += "<c:plotArea><c:layout/><c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:ser>"
           "<c:idx val=\"0\"/><c:order val=\"0\"/><c:marker><c:symbol val=\"none\"/></c:marker>"
           "<c:xVal><c:numRef><c:f>";
    append_xml_text(out, range_formula(chart.data_sheet, chart.x_column, chart.last_row));
    out += "</c:f></c:numRef></c:xVal><c:yVal><c:numRef><c:f>";
    append_xml_text(out, range_formula(chart.data_sheet, chart.value_column, chart.last_row));
    // These two ids bind the series to the axes below and must match the ids passed to axis_xml().
    out += "</c:f></c:numRef></c:yVal></c:ser><c:axId val=\"" + std::to_string(x_axis) +
           "\"/><c:axId val=\"" + std::to_string(y_axis) + "\"/></c:scatterChart>";
    out += axis_xml(x_axis, y_axis, "b", false, chart.x_title, false);
    out += axis_xml(y_axis, x_axis, "l", true, chart.y_title, true);
    // plotVisOnly leaves hidden cells out of the plot, so hiding the data columns in the
    // spreadsheet also empties the chart.
    out += "</c:plotArea><c:plotVisOnly val=\"1\"/></c:chart><c:printSettings><c:headerFooter/>"
           "<c:pageMargins b=\"0.75\" l=\"0.7\" r=\"0.7\" t=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/><c:pageSetup/></c:printSettings></c:chartSpace>";
    return out;
}

// Finds the end cell by starting at the chart's own cell with the full size as offset and moving
// on while the offset spans a whole column or row. With columns of 64 pixels, 960 x 432 ends 15
// columns on with 0 pixels left, and 21 rows on with 12 left.
ChartAnchor place_chart(std::uint32_t row, std::uint32_t column, std::uint32_t width_pixels,
                        std::uint32_t height_pixels,
                        const std::function<std::uint32_t(std::uint32_t)> &column_pixels)
{
    ChartAnchor anchor{row, column, row, column, height_pixels, width_pixels};
    // The walk stops at a column that reports zero pixels; if all columns from there on did so,
    // the offset would never shrink and the loop would not end.
    while (anchor.to_column_pixels >= column_pixels(anchor.to_column) &&
           column_pixels(anchor.to_column) > 0) {
        anchor.to_column_pixels -= column_pixels(anchor.to_column);
        ++anchor.to_column;
    }
    // Rows are taken as 20 pixels high throughout, so a sheet with other row heights would show
    // the chart at another height.
    while (anchor.to_row_pixels >= ROW_PIXELS) {
        anchor.to_row_pixels -= ROW_PIXELS;
        ++anchor.to_row;
    }
    return anchor;
}

std::string drawing_xml(const std::vector<ChartAnchor> &charts)
{
    std::string out = XML_DECLARATION;
    out += "<xdr:wsDr "
           "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    for (std::size_t i = 0; i < charts.size(); ++i) {
        const ChartAnchor &at = charts[i];
        const std::string number = std::to_string(i + 1);
        // The start offsets are 0 because a chart begins at a cell's corner. The end offsets are
        // widened to 64 bits before the multiplication so the product can't overflow; 12 pixels
        // become 114300 EMU. Shape ids start at 2, relationship ids at 1, and the latter must
        // agree with drawing_rels_xml().
        out += "<xdr:twoCellAnchor><xdr:from><xdr:col>" + std::to_string(at.from_column) +
               "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" + std::to_string(at.from_row) +
               "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>" +
               std::to_string(at.to_column) + "</xdr:col><xdr:colOff>" +
               std::to_string(std::uint64_t{at.to_column_pixels} * EMU_PER_PIXEL) +
               "</xdr:colOff><xdr:row>" + std::to_string(at.to_row) + "</xdr:row><xdr:rowOff>" +
               std::to_string(std::uint64_t{at.to_row_pixels} * EMU_PER_PIXEL) +
               "</xdr:rowOff></xdr:to><xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr>"
               "<xdr:cNvPr id=\"" +
               std::to_string(i + 2) + "\" name=\"Chart " + number +
               "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" "
               "y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm><a:graphic><a:graphicData "
               "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
               "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
               "r:id=\"rId" +
               number +
               "\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>"
               "</xdr:twoCellAnchor>";
    }
    out += "</xdr:wsDr>";
    return out;
}

// The ids restart at 1 while the targets go on from first_chart_number: with 3 and a count of 2,
// rId1 leads to chart3.xml and rId2 to chart4.xml.
std::string drawing_rels_xml(std::size_t first_chart_number, std::size_t count)
{
    std::string out = std::string(XML_DECLARATION) + RELATIONSHIPS;
    for (std::size_t i = 0; i < count; ++i) {
        out += "<Relationship Id=\"rId" + std::to_string(i + 1) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "chart\" Target=\"../charts/chart" +
               std::to_string(first_chart_number + i) + ".xml\"/>";
    }
    out += "</Relationships>";
    return out;
}

std::string sheet_rels_xml(std::size_t drawing_number)
{
    // A sheet has at most one drawing, which holds all its charts, so a single fixed rId1 is
    // enough.
    return std::string(XML_DECLARATION) + RELATIONSHIPS +
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" "
           "Target=\"../drawings/drawing" +
           std::to_string(drawing_number) + ".xml\"/></Relationships>";
}

} // namespace tavorin::report
