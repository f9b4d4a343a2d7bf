// tavorin-flight-tool-png: the tool's `png` and `pdf` subcommands, in a program of its own that
// alone loads Qt's drawing libraries. Started by tavorin-flight-tool with the same arguments.
#include "common/program_arguments.h"
#include "tool/binary_stdio.h"
#include "tool/picture_font.h"
#include "tool/picture_output.h"
#include "tool/tool_run.h"
#include "tool/tool_start.h"

#include <QFile>
#include <QGuiApplication>

#ifdef _WIN32
#include <QFileInfo>
#include <windows.h>

namespace {

// The program's folder before any application object exists (Qt's would need one).
QString program_dir()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return QString();
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
}

} // namespace
#endif

int main(int argc, char *argv[])
{
    using namespace tavorin::tool;

    const CommandLine command_line = parse_command_line(tavorin::program_arguments(argc, argv));
    if (const std::optional<int> exit_code = answer_without_work(command_line))
        return *exit_code;
    const ToolRequest &request = std::get<ToolRequest>(command_line);
    if (request.subcommand != Subcommand::Png && request.subcommand != Subcommand::Pdf) {
        print_error(QStringLiteral("Bu program yalnızca png ve pdf komutlarını çalıştırır"));
        return EXIT_USAGE;
    }

    route_diagnostics_to_stderr();
    use_binary_stdio();
    // Drawing needs fonts and a painter, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
    // The offscreen platform on Windows takes its fonts from one folder: the pictures' own, so
    // that no machine's fonts enter a picture (and a machine without that folder draws boxes).
    qputenv("QT_QPA_FONTDIR", QFile::encodeName(picture_font_dir(program_dir())));
#endif
    QGuiApplication app(argc, argv);
    const std::variant<QFont, QString> font =
        load_picture_font(picture_font_dir(QCoreApplication::applicationDirPath()));
    if (const auto *error = std::get_if<QString>(&font)) {
        print_error(*error);
        return EXIT_WORK_FAILED;
    }
    return run_request(
        request,
        [font = std::get<QFont>(font)](const DecodedFlight &flight, QSize size,
                                       tavorin::LengthUnit unit) {
            return graph_png(flight, size, font, unit);
        },
        report_pdf);
}
