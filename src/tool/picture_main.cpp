// tavorin-flight-tool-png: the tool's `png` and `pdf` subcommands, in a program of its own that
// alone loads Qt's drawing libraries. Started by tavorin-flight-tool with the same arguments.
#include "tool/picture_output.h"
#include "tool/tool_run.h"
#include "tool/tool_start.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    using namespace tavorin::tool;

    const CommandLine command_line = parse_command_line(arguments_of(argc, argv));
    if (const std::optional<int> exit_code = answer_without_work(command_line))
        return *exit_code;
    const ToolRequest &request = std::get<ToolRequest>(command_line);
    if (request.subcommand != Subcommand::Png && request.subcommand != Subcommand::Pdf) {
        print_error(QStringLiteral("Bu program yalnızca png ve pdf komutlarını çalıştırır"));
        return EXIT_USAGE;
    }

    route_diagnostics_to_stderr();
    // Drawing needs fonts and a painter, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return run_request(request, graph_png, report_pdf);
}
