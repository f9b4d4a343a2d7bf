// Text files saved in an 8-bit encoding rather than UTF-8.

#include "flight/internal/csv_text.h"

#include <QStringDecoder>

namespace tavorin::csv {
namespace {

// Windows-1254 from 0x80 to 0x9F (0xFFFD where the code page leaves a byte undefined); from
// 0xA0 on it is Latin-1 but for the six Turkish letters below.
constexpr char16_t HIGH_CONTROLS[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178};

char16_t windows_1254(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xA0)
        return HIGH_CONTROLS[byte - 0x80];
    switch (byte) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return byte;
    }
}

} // namespace

std::optional<QByteArray> utf8_from_8bit(QByteArrayView bytes)
{
    // Control bytes other than tab and line ends are no text's, in any encoding.
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
            return std::nullopt;
    }
    QStringDecoder system(QStringConverter::System);
    const QString system_text = system.decode(bytes);
    if (!system.hasError())
        return system_text.toUtf8();
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(windows_1254(static_cast<unsigned char>(bytes[i])));
    return text.toUtf8();
}

std::optional<QByteArrayView> readable_text(QByteArrayView bytes, QByteArray &converted)
{
    if (is_readable_text(bytes))
        return bytes;
    std::optional<QByteArray> utf8 = utf8_from_8bit(bytes);
    if (!utf8)
        return std::nullopt;
    converted = std::move(*utf8);
    return QByteArrayView(converted);
}

} // namespace tavorin::csv
