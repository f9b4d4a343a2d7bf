#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tavorin::report {

// The workbook's table of texts (xl/sharedStrings.xml): each distinct text once, cells refer
// to it by index, so a phase name repeated on a million rows is written once.
class XlsxSharedStrings {
public:
    // The index of UTF-8 `text`, added when new; counts one more cell that uses it.
    std::uint32_t index_of(std::string_view text);

    bool empty() const { return texts_.empty(); }
    // The part's XML.
    std::string xml() const;

private:
    std::deque<std::string> texts_;                             // stable: the map views them
    std::unordered_map<std::string_view, std::uint32_t> index_; // by the text as given
    std::uint64_t uses_ = 0;
};

} // namespace tavorin::report
