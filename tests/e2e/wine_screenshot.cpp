// Takes the screenshot of the Windows console for the README: starts like the program (Fusion
// style, "Segoe UI" 10 pt), loads a dump file as the open-file button would, shows the window
// and saves a capture of the screen area it covers, frame included.
//   wine_screenshot <dump file> <png file>
#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "shell/main_window.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: wine_screenshot <dump file> <png file>\n");
        return 2;
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Wine has no "Segoe UI"; a sans-serif of its kind stands in, as on a Windows desktop.
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    const QString dump = QString::fromLocal8Bit(argv[1]);
    const QString png = QString::fromLocal8Bit(argv[2]);

    tavorin::MainWindow window;
    window.show();
    window.process_file(dump);
    int status = 1;
    // Long enough for the window manager (Wine's desktop) to map and paint the window.
    QTimer::singleShot(3000, &app, [&] {
        const QRect area = window.frameGeometry();
        const QPixmap shot =
            window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        status = shot.save(png) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
