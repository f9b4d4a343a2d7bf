// tavorin-flight-tool: the console's decoder, report, graph and device read on the command line.
#include "common/program_arguments.h"
#include "tool/binary_stdio.h"
#include "tool/picture_helper.h"
#include "tool/tool_run.h"
#include "tool/tool_start.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    using namespace tavorin::tool;

    // Parsed before any application object: help, version and usage errors need none.
    const QStringList arguments = tavorin::program_arguments(argc, argv);
    const CommandLine command_line = parse_command_line(arguments);
    if (const std::optional<int> exit_code = answer_without_work(command_line))
        return *exit_code;
    const ToolRequest &request = std::get<ToolRequest>(command_line);

    route_diagnostics_to_stderr(request.verbose);
    // Dumps come in and reports, tables and pictures go out through `-` as the bytes they are.
    use_binary_stdio();
    QCoreApplication app(argc, argv);
    if (request.subcommand == Subcommand::Png || request.subcommand == Subcommand::Pdf)
        return run_picture_helper(arguments.mid(1));
    return run_request(request);
}
