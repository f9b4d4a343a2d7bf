#pragma once

#include <QStringList>

namespace tavorin {

// The program's command line as text, the program first, read before any application object
// exists. On Windows argv holds the ANSI code page's bytes, which lose every character outside
// it (a file named "uçuş.bin" under a Western code page), so the wide command line is read there
// instead.
QStringList program_arguments(int argc, char *argv[]);

} // namespace tavorin
