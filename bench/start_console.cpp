// The console's start as its main() does it, ending once the main window is exposed.
#include "bench/start_until_shown.h"
#include "build_version.h"
#include "shell/main_window.h"
#include "shell/qt_translation.h"
#include "shell/theme_style_sheet.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    tavorin::read_font_configuration_ahead();
    QApplication app(argc, argv);
    tavorin::install_qt_translation(app);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    QApplication::setApplicationVersion(QStringLiteral(TAVORIN_VERSION));
    tavorin::MainWindow window;
    tavorin::bench::exit_once_shown(window);
}
