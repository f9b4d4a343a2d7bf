#pragma once

// Every number shown in a user-facing or console text goes through {fmt}: fixed decimals are
// rounded from the exact binary value with ties to even, and -0 keeps its sign. QString::number
// and QString::arg do neither, so they are not used for such texts.

#include <QString>
#include <fmt/format.h>

#include <string_view>
#include <utility>

template <> struct fmt::formatter<QString> : fmt::formatter<std::string_view> {
    template <typename FormatContext> auto format(const QString &text, FormatContext &ctx) const
    {
        const QByteArray utf8 = text.toUtf8();
        return fmt::formatter<std::string_view>::format(
            std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), ctx);
    }
};

namespace tavorin {

template <typename... Args> QString format_text(fmt::format_string<Args...> pattern, Args &&...args)
{
    return QString::fromStdString(fmt::format(pattern, std::forward<Args>(args)...));
}

} // namespace tavorin
