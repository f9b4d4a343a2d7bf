#pragma once

#include <QString>

namespace tavorin {

// A path as a program that reads its command line in the system's 8-bit code page can use.
// avrdude for Windows is such a program: its C runtime turns the command line into the code
// page, and a name the code page cannot hold ("Barış" under code page 1252) reaches it as
// another name ("Baris"), so it cannot open the file. On Windows such a path is given in its
// short (8.3) form: the path's own where it exists, its folder's followed by its name where it
// is still to be made. A path the code page holds, a path without a short form, and every path
// elsewhere come back as they are.
QString path_for_code_page_program(const QString &path);

} // namespace tavorin
