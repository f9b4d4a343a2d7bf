#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace tavorin {

// What the console's command line asks for. The console takes one optional dump file, opened
// once its window is shown; --help and --version answer without a window.
struct OpenWindow {
    std::optional<QString> dump_file;
};
struct PrintAndExit {
    QString text;      // printed to standard output (help, version) or standard error (usage)
    int exit_code = 0; // 0, or 2 for a usage error
};
using ConsoleCommandLine = std::variant<OpenWindow, PrintAndExit>;

// `arguments` as they reach main, the program first. Before the application object exists
// only --help, -h and --version are looked for; `after_qt` is false then, and anything else
// opens the window. With `after_qt` (Qt has taken its own options away) the rest is checked.
ConsoleCommandLine parse_console_command_line(const QStringList &arguments, bool after_qt);

} // namespace tavorin

namespace tavorin {

// Prints the text where it belongs and gives its exit code.
int print_and_exit(const PrintAndExit &answer);

} // namespace tavorin
