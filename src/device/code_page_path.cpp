#include "device/code_page_path.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <string>
#include <windows.h>
#endif

namespace tavorin {

#ifdef Q_OS_WIN
namespace {

bool code_page_holds(const QString &text)
{
    if (GetACP() == CP_UTF8)
        return true;
    const std::wstring wide = text.toStdWString();
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(),
                                         int(wide.size()), nullptr, 0, nullptr, &lossy);
    return size > 0 && !lossy;
}

// The short form of a path that exists; none where the volume keeps no short names for it.
std::optional<QString> short_form(const QString &native_path)
{
    const std::wstring wide = native_path.toStdWString();
    const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (needed == 0)
        return std::nullopt;
    std::wstring result(needed, L'\0');
    const DWORD written = GetShortPathNameW(wide.c_str(), result.data(), needed);
    if (written == 0 || written >= needed)
        return std::nullopt;
    result.resize(written);
    const QString shortened = QString::fromStdWString(result);
    if (!code_page_holds(shortened))
        return std::nullopt;
    return shortened;
}

} // namespace
#endif

QString path_for_code_page_program(const QString &path)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    if (path.isEmpty() || code_page_holds(native))
        return path;
    const QFileInfo info(path);
    if (info.exists())
        return short_form(native).value_or(path);
    if (!code_page_holds(info.fileName()))
        return path;
    if (const std::optional<QString> folder =
            short_form(QDir::toNativeSeparators(info.absolutePath())))
        return *folder + QLatin1Char('\\') + info.fileName();
    return path;
#else
    return path;
#endif
}

} // namespace tavorin
