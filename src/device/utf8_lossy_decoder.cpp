#include "device/utf8_lossy_decoder.h"

#include <cstdint>

namespace tavorin {
namespace {

struct SequenceStart {
    int continuation_count;  // bytes that must follow the lead byte
    std::uint8_t first_low;  // allowed range of the first continuation byte; it excludes
    std::uint8_t first_high; // overlong forms, surrogates and code points above U+10FFFF
    std::uint32_t lead_bits;
};

// No valid sequence starts with this byte: an ASCII byte, a continuation byte or an unused one.
constexpr SequenceStart NOT_A_LEAD = {0, 0, 0, 0};

SequenceStart sequence_start(std::uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, 0x80, 0xBF, lead & 0x1Fu};
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF, lead & 0x0Fu};
    if (lead == 0xED)
        return {2, 0x80, 0x9F, lead & 0x0Fu};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {2, 0x80, 0xBF, lead & 0x0Fu};
    if (lead == 0xF0)
        return {3, 0x90, 0xBF, lead & 0x07u};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, 0x80, 0xBF, lead & 0x07u};
    if (lead == 0xF4)
        return {3, 0x80, 0x8F, lead & 0x07u};
    return NOT_A_LEAD;
}

void append_code_point(QString &text, char32_t code_point)
{
    if (QChar::requiresSurrogates(code_point)) {
        text.append(QChar(QChar::highSurrogate(code_point)));
        text.append(QChar(QChar::lowSurrogate(code_point)));
    } else {
        text.append(QChar(static_cast<char16_t>(code_point)));
    }
}

} // namespace

QString decode_utf8_lossy(QByteArrayView bytes)
{
    // Qt's decoder is strict and fast; it differs from ours only where it had to replace.
    QString text = QString::fromUtf8(bytes);
    if (!text.contains(QChar::ReplacementCharacter))
        return text;

    text.clear();
    text.reserve(bytes.size());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            text.append(QChar(static_cast<char16_t>(lead)));
            ++i;
            continue;
        }
        const SequenceStart start = sequence_start(lead);
        if (start.continuation_count == 0) {
            text.append(QChar::ReplacementCharacter);
            ++i;
            continue;
        }
        std::uint32_t code_point = start.lead_bits;
        std::uint8_t low = start.first_low;
        std::uint8_t high = start.first_high;
        qsizetype next = i + 1;
        int still_needed = start.continuation_count;
        while (still_needed > 0 && next < size) {
            const auto byte = static_cast<std::uint8_t>(bytes[next]);
            if (byte < low || byte > high)
                break;
            code_point = (code_point << 6) | (byte & 0x3Fu);
            low = 0x80;
            high = 0xBF;
            ++next;
            --still_needed;
        }
        // A broken sequence gives one replacement; the byte that broke it starts afresh.
        if (still_needed == 0)
            append_code_point(text, code_point);
        else
            text.append(QChar::ReplacementCharacter);
        i = next;
    }
    return text;
}

} // namespace tavorin
