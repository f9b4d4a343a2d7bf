#pragma once

#include "tool/tool_request.h"

namespace tavorin::tool {

// Carries out a checked request and returns the exit code: EXIT_DONE, or EXIT_WORK_FAILED
// after one Turkish line on standard error. Needs the application object: a QGuiApplication
// for `png`, a QCoreApplication for the rest.
int run_request(const ToolRequest &request);

// Prints "HATA: <message>" as one line on standard error.
void print_error(const QString &message);

} // namespace tavorin::tool
