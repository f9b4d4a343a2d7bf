/*
 * Collects distinct texts in order of first use and writes them as the shared strings part. Cells
 * store the position index_of() returns, so texts_ only grows and xml() keeps its order.
 */
#include "report/xlsx_shared_strings.h"

#include "report/xml_text.h"

namespace tavorin::report {

std::uint32_t XlsxSharedStrings::index_of(std::string_view text)
{
    ++uses_;
    if (const auto found = index_.find(text); found != index_.end())
        return found->second;
    const auto index = static_cast<std::uint32_t>(texts_.size());
    texts_.emplace_back(text);
    // The key views the stored copy, not the argument, whose characters may vanish after the call.
    index_.emplace(texts_.back(), index);
    return index;
}

std::string XlsxSharedStrings::xml() const
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
        std::to_string(uses_) + "\" uniqueCount=\"" + std::to_string(texts_.size()) + "\">";
    std::string escaped;
    for (const std::string &text : texts_) {
        // One buffer serves all texts, keeping its capacity.
        escaped.clear();
        append_xml_text(escaped, text);
        out += needs_space_preserved(escaped) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        out += escaped;
        out += "</t></si>";
    }
    out += "</sst>";
    return out;
}

} // namespace tavorin::report
