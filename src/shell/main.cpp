#include "build_version.h"
#include "common/program_arguments.h"
#include "shell/console_command_line.h"
#include "shell/main_window.h"
#include "shell/qt_translation.h"
#include "shell/theme_style_sheet.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

int main(int argc, char *argv[])
{
    // --help and --version answer before any window or display is needed.
    const auto early =
        tavorin::parse_console_command_line(tavorin::program_arguments(argc, argv), false);
    if (const auto *answer = std::get_if<tavorin::PrintAndExit>(&early))
        return tavorin::print_and_exit(*answer);

    tavorin::read_font_configuration_ahead();
    QApplication app(argc, argv);
    tavorin::install_qt_translation(app);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    QApplication::setApplicationVersion(QStringLiteral(TAVORIN_VERSION));
    const auto command_line = tavorin::parse_console_command_line(QApplication::arguments(), true);
    if (const auto *answer = std::get_if<tavorin::PrintAndExit>(&command_line))
        return tavorin::print_and_exit(*answer);

    tavorin::MainWindow window;
    window.show();
    // A dump named on the command line opens as the load button would, once the window shows.
    if (const auto &dump_file = std::get<tavorin::OpenWindow>(command_line).dump_file)
        QTimer::singleShot(0, &window, [&window, path = *dump_file] { window.process_file(path); });
    return app.exec();
}
