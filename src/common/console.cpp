#include "common/console.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace tavorin {
namespace {

void write_stdout(std::string_view utf8_line)
{
    std::fwrite(utf8_line.data(), 1, utf8_line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Diagnostics come from the GUI thread and the device worker alike; one line is never split.
std::mutex &sink_mutex()
{
    static std::mutex mutex;
    return mutex;
}

ConsoleSink &current_sink()
{
    static ConsoleSink sink = write_stdout;
    return sink;
}

} // namespace

void console_print(std::string_view utf8_line)
{
    std::lock_guard<std::mutex> lock(sink_mutex());
    current_sink()(utf8_line);
}

ConsoleSink set_console_sink(ConsoleSink sink)
{
    std::lock_guard<std::mutex> lock(sink_mutex());
    ConsoleSink previous = std::move(current_sink());
    current_sink() = sink ? std::move(sink) : ConsoleSink(write_stdout);
    return previous;
}

} // namespace tavorin
