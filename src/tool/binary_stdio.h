#pragma once

namespace tavorin::tool {

// Puts standard input and output in binary mode, so dumps and pictures pass through them byte
// for byte. Windows' C runtime opens them in text mode, where CR LF reads as LF, 0x1A ends the
// input and every LF written becomes CR LF; elsewhere there is nothing to do.
void use_binary_stdio();

} // namespace tavorin::tool
