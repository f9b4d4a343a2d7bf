/*
 * Swaps in a console sink that appends each line, read as UTF-8, and puts the earlier sink back on
 * destruction.
 */
#include "support/console_capture.h"

#include <utility>

namespace tavorin::test {

ConsoleCapture::ConsoleCapture()
{
    previous_ = set_console_sink([this](std::string_view line) {
        lines_.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    });
}

ConsoleCapture::~ConsoleCapture()
{
    set_console_sink(std::move(previous_));
}

} // namespace tavorin::test
