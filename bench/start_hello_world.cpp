// The floor of the start-up benchmark: a Qt Widgets hello-world built and started as the console
// is (Fusion, the application font, offscreen), ending once its window is exposed.
#include "bench/start_until_shown.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Merhaba"), &window));
    tavorin::bench::exit_once_shown(window);
}
