#pragma once

#include "tool/tool_request.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace tavorin::tool {

// What the command line asks for: a request, a help or version text to print, or a usage
// error (one Turkish line, without the program name).
struct HelpText {
    QString text;
};
struct VersionText {
    QString text;
};
struct UsageError {
    QString message;
};
using CommandLine = std::variant<ToolRequest, HelpText, VersionText, UsageError>;

// `arguments` as QCoreApplication::arguments() gives them, the program first.
CommandLine parse_command_line(const QStringList &arguments);

// The Turkish help text of --help.
QString help_text();

// "tavorin-flight-tool <version> (git <commit>)".
QString version_text();

} // namespace tavorin::tool
