// The README's settings screenshot, for scripts/readme-screenshots.sh: opens the "Ayarlar" page,
// where avrdude and avrdude.conf are found as the system has them and a typed rate of 0 has just
// been refused, waits until avrdude has answered, then writes the window's picture to <png> (on
// any platform, offscreen too) and ends.
//   settings_screenshot <png>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "device/avrdude_probe.h"
#include "shell/main_window.h"
#include "views/settings_page.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program's own settings folder (named after its executable), under XDG_DATA_HOME.
    QCoreApplication::setApplicationName(QStringLiteral("tavorin-flight-console"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_screenshot <png>\n");
        return 2;
    }
    const QString picture_path = QString::fromLocal8Bit(argv[1]);
    tavorin::MainWindow window;
    window.resize(1400, 860);
    window.show();
    window.tab_widget->setCurrentWidget(window.settings_page);
    // A user typing a rate of 0: refused in place, nothing saved.
    QLineEdit *rate = window.settings_page->line_edit(QStringLiteral("flight_frequency"));
    rate->setFocus();
    rate->setText(QStringLiteral("0"));
    rate->setModified(true);
    emit rate->editingFinished();
    int status = 1;
    const auto photograph = [&] {
        status = window.grab().save(picture_path) ? 0 : 1;
        app.quit();
    };
    QObject::connect(window.avrdude_probe, &tavorin::AvrdudeProbe::finished, &app,
                     [&] { QTimer::singleShot(200, &app, photograph); });
    // Without avrdude on the system nothing is probed: photographed all the same.
    QTimer::singleShot(5000, &app, photograph);
    app.exec();
    if (status != 0)
        std::fprintf(stderr, "settings_screenshot: cannot write %s\n", argv[1]);
    return status;
}
