// tavorin-flight-tool: the console's decoder, report, graph and device read on the command line.
#include "common/console.h"
#include "tool/tool_command_line.h"
#include "tool/tool_run.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

void print_to(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Qt's own notices (an unset XDG_RUNTIME_DIR, font fallbacks) are not the tool's to tell; only
// its critical and fatal messages reach standard error.
void quiet_qt_messages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print_to(stderr, message + QLatin1Char('\n'));
}

QStringList arguments_of(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace tavorin::tool;

    // Parsed before any application object: help, version and usage errors need none.
    const CommandLine command_line = parse_command_line(arguments_of(argc, argv));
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
    const ToolRequest &request = std::get<ToolRequest>(command_line);

    // Diagnostics of the libraries (the tools folder line of a read) go to standard error, so
    // standard output holds only what the subcommand writes there.
    tavorin::set_console_sink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    });

    qInstallMessageHandler(quiet_qt_messages);
    std::unique_ptr<QCoreApplication> app;
    if (request.subcommand == Subcommand::Png) {
        // Drawing needs fonts and a painter, never a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tavorin-flight-tool"));
    return run_request(request);
}
