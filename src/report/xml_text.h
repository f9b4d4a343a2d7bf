#pragma once

#include <string>
#include <string_view>

namespace tavorin::report {

// Where a text goes in the XML: an attribute's value (normalised by XML parsers, so tabs and
// line ends are written as references) or an element's content.
enum class XmlPlace { Content, Attribute };

// What every part of the package begins with, and the opening of a part's relationships.
inline constexpr char XML_DECLARATION[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr char RELATIONSHIPS[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";

// Appends UTF-8 `text` to `out` as XML: & < > " escaped, a carriage return as a reference (a
// parser would turn it into a line feed), characters XML 1.0 forbids (controls other than tab,
// line feed and carriage return, U+FFFE, U+FFFF) and bytes that are not UTF-8 dropped. In
// content, "_x" before four hex digits and "_" keeps its underscore as _x005F_, as spreadsheet
// readers decode such sequences as characters.
void append_xml_text(std::string &out, std::string_view text, XmlPlace place = XmlPlace::Content);

std::string xml_text(std::string_view text, XmlPlace place = XmlPlace::Content);

// Whether a spreadsheet text, already written as XML content, needs xml:space="preserve":
// white space at either end.
bool needs_space_preserved(std::string_view xml);

} // namespace tavorin::report
