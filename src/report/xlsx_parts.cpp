/*
 * Builds the XML of the workbook package's fixed parts as strings: the content types, both
 * relationship lists, the workbook, the two property parts and the styles. Most of the functions
 * read a PackageOutline, and none keeps state, so the same outline has to reach each of them for
 * the parts to agree. What ties the parts together is numbering: sheet n is the file sheetN.xml,
 * the relationship rIdN and the n-th sheet element. The cell styles are likewise referred to by
 * position, so their order matters to the code that writes cells.
 */
#include "report/xlsx_parts.h"

#include "report/xml_text.h"

namespace tavorin::report {
namespace {

// Prefix of the relationship types written by relationship_xml(), which appends only the last
// word, such as "worksheet". The core properties type lies under another prefix and is spelled out
// in root_rels_xml().
constexpr char OFFICE_RELATIONSHIP[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr char OFFICE_TYPE[] = "application/vnd.openxmlformats-officedocument.";

// Both values go into the attributes unescaped, so they must hold no quotes, ampersands or angle
// brackets. The callers here pass only literals and numbers.
std::string override_xml(const std::string &part, const std::string &type)
{
    return "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
}

// The target is relative to the folder of the part that owns the list: "xl/workbook.xml" from the
// package root, but "styles.xml" from the workbook. As in override_xml(), nothing is escaped.
std::string relationship_xml(std::size_t id, const std::string &type, const std::string &target)
{
    return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + OFFICE_RELATIONSHIP +
           type + "\" Target=\"" + target + "\"/>";
}

} // namespace

// An override names a part by its absolute path, with a leading slash, unlike the relative targets
// of the relationships. Two sheets and one chart give sheet1.xml, sheet2.xml and chart1.xml.
std::string content_types_xml(const PackageOutline &outline)
{
    const std::string office = OFFICE_TYPE;
    std::string out = XML_DECLARATION;
    // The defaults go by file extension: relationship parts need no override of their own, while
    // an XML part without one would count as plain application/xml.
    out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    out += override_xml("/docProps/app.xml", office + "extended-properties+xml");
    out += override_xml("/docProps/core.xml",
                        "application/vnd.openxmlformats-package.core-properties+xml");
    out += override_xml("/xl/styles.xml", office + "spreadsheetml.styles+xml");
    out += override_xml("/xl/theme/theme1.xml", office + "theme+xml");
    out += override_xml("/xl/workbook.xml", office + "spreadsheetml.sheet.main+xml");
    // Counts from one because the number is part of the file name; the sheets' names play no role
    // here.
    for (std::size_t i = 1; i <= outline.sheet_names.size(); ++i) {
        out += override_xml("/xl/worksheets/sheet" + std::to_string(i) + ".xml",
                            office + "spreadsheetml.worksheet+xml");
    }
    for (std::size_t i = 1; i <= outline.chart_count; ++i)
        out += override_xml("/xl/charts/chart" + std::to_string(i) + ".xml",
                            office + "drawingml.chart+xml");
    for (std::size_t i = 1; i <= outline.drawing_count; ++i)
        out += override_xml("/xl/drawings/drawing" + std::to_string(i) + ".xml",
                            office + "drawing+xml");
    // Depends on the same flag as the relationship in workbook_rels_xml(), so the table is either
    // both declared and linked or neither.
    if (outline.shared_strings)
        out += override_xml("/xl/sharedStrings.xml", office + "spreadsheetml.sharedStrings+xml");
    out += "</Types>";
    return out;
}

std::string root_rels_xml()
{
    // The ids are fixed because these three targets are in every package. The second entry is
    // written by hand, as its type starts with the package prefix that relationship_xml() cannot
    // produce.
    return std::string(XML_DECLARATION) + RELATIONSHIPS +
           relationship_xml(1, "officeDocument", "xl/workbook.xml") +
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/>" +
           relationship_xml(3, "extended-properties", "docProps/app.xml") + "</Relationships>";
}

// Sheets come first so that sheet n gets rIdN, which workbook_xml() relies on without looking
// anything up. With three sheets they take rId1 to rId3, the theme rId4, the styles rId5 and the
// shared strings, if present, rId6. A new relationship therefore belongs after the sheets.
std::string workbook_rels_xml(const PackageOutline &outline)
{
    std::string out = std::string(XML_DECLARATION) + RELATIONSHIPS;
    // Raised before each use, so the first id is 1 and the optional last entry leaves no gap.
    std::size_t id = 0;
    for (std::size_t i = 1; i <= outline.sheet_names.size(); ++i)
        out += relationship_xml(++id, "worksheet", "worksheets/sheet" + std::to_string(i) + ".xml");
    out += relationship_xml(++id, "theme", "theme/theme1.xml");
    out += relationship_xml(++id, "styles", "styles.xml");
    if (outline.shared_strings)
        out += relationship_xml(++id, "sharedStrings", "sharedStrings.xml");
    out += "</Relationships>";
    return out;
}

// Lists the sheets in outline order, which is the order of their tabs.
std::string workbook_xml(const PackageOutline &outline)
{
    std::string out = XML_DECLARATION;
    out += "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
           "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" "
           "yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets>";
    for (std::size_t i = 0; i < outline.sheet_names.size(); ++i) {
        // One number serves as both sheetId and relationship id: the sheet at index 0 gets sheetId
        // 1 and rId1, matching the first entry of workbook_rels_xml().
        const std::string number = std::to_string(i + 1);
        // Names are free text, so they are escaped for an attribute: a sheet called A&B is written
        // as A&amp;B, and a quote cannot end the value early.
        out += "<sheet name=\"" + xml_text(outline.sheet_names[i], XmlPlace::Attribute) +
               "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
    }
    // fullCalcOnLoad asks the spreadsheet program to recalculate everything when it opens the
    // workbook.
    out += "</sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    return out;
}

// The sheet count appears twice, as the number beside the "Worksheets" heading and as the size of
// the titles vector. Both come from sheet_names, as do the titles, so they cannot disagree. The
// heading vector's size of 2 counts the label and its number as separate variants.
std::string app_xml(const PackageOutline &outline)
{
    const std::string count = std::to_string(outline.sheet_names.size());
    std::string out = XML_DECLARATION;
    out += "<Properties "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
           "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
           "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity>"
           "<ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size=\"2\" "
           "baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
           "<vt:variant><vt:i4>" +
           count +
           "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector "
           "size=\"" +
           count + "\" baseType=\"lpstr\">";
    // Element content rather than an attribute, hence the default place for escaping.
    for (const std::string &name : outline.sheet_names)
        out += "<vt:lpstr>" + xml_text(name) + "</vt:lpstr>";
    out += "</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
           "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
           "<AppVersion>12.0000</AppVersion></Properties>";
    return out;
}

// The timestamp is inserted unescaped and unchecked, once as the creation and once as the
// modification time, so the caller must pass it in the W3CDTF form that the xsi:type declares.
std::string core_xml(const std::string &created_utc)
{
    std::string out = XML_DECLARATION;
    out +=
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator></dc:creator>"
        "<cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
        created_utc + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" +
        created_utc + "</dcterms:modified></cp:coreProperties>";
    return out;
}

std::string styles_xml()
{
    // Begins after the opening font tag and includes the closing one, so the bold font can put its
    // b element in between and otherwise stay identical to the plain one.
    const std::string font_rest = "<sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/>"
                                  "<family val=\"2\"/><scheme val=\"minor\"/></font>";
    // Elements refer to each other by zero-based position: the second xf in cellXfs has fontId 1,
    // the bold font, and is what a cell with s="1" selects in XlsxSheet::shared_text(). Insert new
    // fonts or xfs at the end and raise the matching count, or existing indices shift.
    return std::string(XML_DECLARATION) +
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"2\"><font>" +
           font_rest + "<font><b/>" + font_rest +
           "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill>"
           "<patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border>"
           "<left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs "
           "count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" "
           "borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs><cellStyles count=\"1\">"
           "<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles><dxfs "
           "count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
           "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
}

} // namespace tavorin::report
