/*
 * Turns text into XML that parsers accept and spreadsheet readers show as given. append_xml_text()
 * walks the bytes once: ASCII goes through a switch that depends on the place, and anything higher
 * must pass allowed_sequence_length() or is dropped. needs_space_preserved() looks at the escaped
 * result, so it runs after the escaping.
 */
#include "report/xml_text.h"

#include <cstdint>

namespace tavorin::report {
namespace {

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_xHHHH_" starting at `at`, which readers would decode.
bool escape_sequence_at(std::string_view text, std::size_t at)
{
    // Needs `at` inside the text, or the subtraction would wrap. Seven characters must remain, as
    // in "_x000D_", which makes the fixed offsets valid.
    if (text.size() - at < 7 || text[at + 1] != 'x' || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!is_hex_digit(text[i]))
            return false;
    }
    return true;
}

// Length of the well-formed UTF-8 sequence of a character XML allows at `at`, or 0.
std::size_t allowed_sequence_length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lead byte gives the length and its payload bits. Continuation bytes, C0 and C1 (which
    // could only begin overlong forms) and anything above F4 are refused.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Smallest code that needs each length, indexed by length. E2 82 AC gives 0x20AC and passes;
    // E0 80 80 gives 0, below 0x800, and is refused as overlong. Surrogates are refused as well.
    const std::uint32_t shortest_from[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest_from[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        code == 0xFFFE || code == 0xFFFF)
        return 0;
    return length;
}

} // namespace

void append_xml_text(std::string &out, std::string_view text, XmlPlace place)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80) {
            const std::size_t length = allowed_sequence_length(text, at);
            if (length == 0) {
                // Skips a single byte, so a valid character right after a broken sequence is kept.
                ++at; // not UTF-8, or a character XML forbids
                continue;
            }
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += place == XmlPlace::Attribute ? "&quot;" : "\""; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += place == XmlPlace::Attribute ? "&#9;" : "\t"; break;
        case '\n': out += place == XmlPlace::Attribute ? "&#10;" : "\n"; break;
        case '_':
            // Only the underscore is replaced and the rest follows as ordinary characters:
            // "_x000D_" becomes "_x005F_x000D_", which decodes back to the original text.
            out += place == XmlPlace::Content && escape_sequence_at(text, at) ? "_x005F_" : "_";
            break;
        default:
            if (byte >= 0x20)
                out += c;
            break; // other controls are forbidden
        }
        ++at;
    }
}

std::string xml_text(std::string_view text, XmlPlace place)
{
    std::string out;
    out.reserve(text.size());
    append_xml_text(out, text, place);
    return out;
}

bool needs_space_preserved(std::string_view xml)
{
    // In escaped text a carriage return at either end shows up as this reference, so testing the
    // outer characters alone would miss it.
    constexpr std::string_view carriage_return = "&#13;";
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    if (xml.empty())
        return false;
    return space(xml.front()) || space(xml.back()) ||
           xml.substr(0, carriage_return.size()) == carriage_return ||
           (xml.size() >= carriage_return.size() &&
            xml.substr(xml.size() - carriage_return.size()) == carriage_return);
}

} // namespace tavorin::report
