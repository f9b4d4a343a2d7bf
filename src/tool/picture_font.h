#pragma once

#include <QFont>
#include <QString>
#include <variant>

namespace tavorin::tool {

// The one text font of the tool's pictures, shipped with the program (Liberation Sans from
// Debian's fonts-liberation2, SIL Open Font License 1.1) so that a picture drawn on Linux and
// one drawn on Windows show the same letters at the same places, whatever fonts the machine has.
inline constexpr const char PICTURE_FONT_FILE[] = "LiberationSans-Regular.ttf";

// The folder that holds the font for a program in `application_dir`: fonts/ beside it (the
// Windows folder and the build tree), else the installed share folder seen from bin/ or from
// libexec/tavorin-flight-console/, else (Linux) Debian's fonts-liberation2 folder; the first of
// them when none holds it.
QString picture_font_dir(const QString &application_dir);

// Adds the font file in `font_dir` to the application's fonts and gives it at the graph's 15
// pixels, or the Turkish reason it could not. Needs a QGuiApplication.
std::variant<QFont, QString> load_picture_font(const QString &font_dir);

} // namespace tavorin::tool
