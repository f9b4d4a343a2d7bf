#include "shell/theme_style_sheet.h"

#include "shell/app_constants.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <fontconfig/fontconfig.h>
#endif

#include <future>
#include <optional>
#include <system_error>

namespace tavorin {
namespace {

// A family of the theme that the system lacks sends every font the style sheet asks for through
// fontconfig's fallbacks. The sheet names instead the family that search ends at: the text
// looks as before. Where the family is installed the sheet is left as written. Uses only the
// font database and QFont, which any thread may use.
QString resolve_families(QString text)
{
    // The installed families as listed; hasFamily would ask fontconfig for aliases again.
    const QStringList installed = QFontDatabase::families();
    const auto resolve = [&text, &installed](const QString &families, const QString &first) {
        if (!installed.contains(first, Qt::CaseInsensitive))
            text.replace(families, QStringLiteral("'%1'").arg(QFontInfo(QFont(first)).family()));
    };
    resolve(QStringLiteral("'Segoe UI', 'Roboto', sans-serif"), QStringLiteral("Segoe UI"));
    resolve(QStringLiteral("'Consolas', monospace"), QStringLiteral("Consolas"));
    return text;
}

// The GUI thread's state: the sheet once known, or the thread working it out.
struct SheetState {
    std::optional<QString> sheet;
    std::future<QString> ahead;
};

SheetState &sheet_state()
{
    static SheetState state;
    return state;
}

// fontconfig's own start, which needs no application object.
std::shared_future<void> &fontconfig_start()
{
    static std::shared_future<void> start;
    return start;
}

} // namespace

void read_font_configuration_ahead()
{
#ifdef Q_OS_LINUX
    if (fontconfig_start().valid())
        return;
    try {
        fontconfig_start() = std::async(std::launch::async, [] { FcInit(); }).share();
    } catch (const std::system_error &) {
        // Qt starts fontconfig where it first needs it.
    }
#endif
}

void resolve_theme_style_sheet_ahead()
{
#ifdef Q_OS_LINUX
    SheetState &state = sheet_state();
    if (state.sheet || state.ahead.valid())
        return;
    try {
        // Qt's font list starts with fontconfig's own start: a second, at once, would do the
        // same work again.
        state.ahead = std::async(std::launch::async, [started = fontconfig_start()] {
            if (started.valid())
                started.wait();
            return resolve_families(MODERN_STYLESHEET);
        });
    } catch (const std::system_error &) {
        // No thread to be had: theme_style_sheet() works it out itself.
    }
#endif
}

const QString &theme_style_sheet()
{
    SheetState &state = sheet_state();
    if (state.sheet)
        return *state.sheet;
    if (state.ahead.valid()) {
        // get() joins the thread, so nothing of it outlives this call.
        state.sheet = state.ahead.get();
    } else {
        if (const std::shared_future<void> &started = fontconfig_start(); started.valid())
            started.wait();
        state.sheet = resolve_families(MODERN_STYLESHEET);
    }
    return *state.sheet;
}

} // namespace tavorin
