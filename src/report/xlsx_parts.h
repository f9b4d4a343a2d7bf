#pragma once

#include <string>
#include <vector>

namespace tavorin::report {

// What the package's fixed parts list: the sheets (UTF-8 names, in order), how many charts and
// drawings there are, and whether a shared strings table is written.
struct PackageOutline {
    std::vector<std::string> sheet_names;
    std::size_t chart_count = 0;
    std::size_t drawing_count = 0;
    bool shared_strings = false;
};

// The parts of the package other than the sheets, charts and drawings, in the form Excel
// writes them.
std::string content_types_xml(const PackageOutline &outline); // [Content_Types].xml
std::string root_rels_xml();                                  // _rels/.rels
std::string workbook_rels_xml(const PackageOutline &outline); // xl/_rels/workbook.xml.rels
std::string workbook_xml(const PackageOutline &outline);      // xl/workbook.xml
std::string app_xml(const PackageOutline &outline);           // docProps/app.xml
// docProps/core.xml; `created_utc` as 2025-06-15T14:32:10Z.
std::string core_xml(const std::string &created_utc);
// xl/styles.xml: the default font and the bold one (cell style 1), the two fills every
// workbook must have.
std::string styles_xml();
const char *theme_xml(); // xl/theme/theme1.xml

} // namespace tavorin::report
