#pragma once

#include <QStringList>

namespace tavorin::tool {

// The program that draws pictures for `png`, kept apart so that every other subcommand starts
// without Qt's drawing libraries: beside the tool in a build tree, in
// <prefix>/libexec/tavorin-flight-console when installed.
inline constexpr const char PICTURE_HELPER_NAME[] = "tavorin-flight-tool-png";

// Runs the helper with the tool's own arguments (the program left out), standard input and
// output passed through, and gives its exit code; EXIT_WORK_FAILED with one line when it
// cannot be started. Needs a QCoreApplication.
int run_picture_helper(const QStringList &arguments);

} // namespace tavorin::tool
