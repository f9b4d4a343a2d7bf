#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavorin {

// Receives one diagnostic line, UTF-8, without its line end.
using ConsoleSink = std::function<void(std::string_view utf8_line)>;

// Writes one diagnostic line to the current sink (standard output, flushed, by default).
void console_print(std::string_view utf8_line);

// Replaces the sink and returns the previous one; an empty sink restores standard output.
// A global, not an object handed around: the decoder, the report writer and the tool locator
// print from deep inside operations whose signatures are fixed and carry no sink.
ConsoleSink set_console_sink(ConsoleSink sink);

} // namespace tavorin
