/*
 * Switches the C runtime's stdin and stdout to untranslated bytes on Windows; elsewhere the
 * function is empty.
 */
#include "tool/binary_stdio.h"

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

namespace tavorin::tool {

void use_binary_stdio()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

} // namespace tavorin::tool
