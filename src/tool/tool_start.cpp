/*
 * Settles what comes before a request's work: command lines that only need an answer are printed
 * and given an exit code, and the process-wide message sinks are installed. The sinks catch only
 * what is logged after route_diagnostics_to_stderr has run.
 */
#include "tool/tool_start.h"

#include "common/console.h"
#include "tool/tool_run.h"

#include <QtGlobal>
#include <cstdio>

namespace tavorin::tool {
namespace {

void print_to(std::FILE *stream, const QString &text)
{
    // The length written is that of the UTF-8 bytes, not the characters: "ş" counts as two.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void quiet_qt_messages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Qt still aborts after a fatal message once this returns.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print_to(stderr, message + QLatin1Char('\n'));
}

} // namespace

std::optional<int> answer_without_work(const CommandLine &command_line)
{
    if (const auto *help = std::get_if<HelpText>(&command_line)) {
        print_to(stdout, help->text);
        return EXIT_DONE;
    }
    if (const auto *version = std::get_if<VersionText>(&command_line)) {
        print_to(stdout, version->text + QLatin1Char('\n'));
        return EXIT_DONE;
    }
    if (const auto *usage = std::get_if<UsageError>(&command_line)) {
        print_error(usage->message);
        return EXIT_USAGE;
    }
    return std::nullopt;
}

void route_diagnostics_to_stderr(bool verbose)
{
    // `verbose` is captured by value because the sink outlives this call.
    set_console_sink([verbose](std::string_view line) {
        constexpr std::string_view debug_prefix = "DEBUG: ";
        // A line shorter than the prefix, such as "DE", simply compares unequal.
        if (!verbose && line.substr(0, debug_prefix.size()) == debug_prefix)
            return;
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    });
    qInstallMessageHandler(quiet_qt_messages);
}

} // namespace tavorin::tool
