#pragma once

#include "tool/tool_command_line.h"

#include <QStringList>
#include <optional>

namespace tavorin::tool {

// The first steps both programs take, the tool and its picture helper.

// For help, version and usage errors: prints the text where it belongs and gives the exit
// code. None for a request, which is left to the caller.
std::optional<int> answer_without_work(const CommandLine &command_line);

// Library diagnostics (the tools folder line of a read) go to standard error, so standard
// output holds only what a subcommand writes there; Qt's own notices (an unset
// XDG_RUNTIME_DIR, font fallbacks) are dropped, only its critical and fatal messages shown.
// Lines starting "DEBUG: " (where the tools folder was found) are shown only when `verbose`.
void route_diagnostics_to_stderr(bool verbose = false);

} // namespace tavorin::tool
