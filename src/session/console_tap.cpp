/*
 * Taps nest like a stack: the sink captures its own object, so they must be destroyed in reverse
 * order of creation.
 */
#include "session/console_tap.h"

#include <utility>

namespace tavorin {

ConsoleTap::ConsoleTap()
{
    previous_ = set_console_sink([this](std::string_view line) {
        lines_.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        if (previous_)
            previous_(line);
    });
}

ConsoleTap::~ConsoleTap()
{
    set_console_sink(std::move(previous_));
}

} // namespace tavorin
