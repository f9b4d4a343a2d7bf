#include "shell/main_window.h"
#include "shell/qt_translation.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tavorin::install_qt_translation(app);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));

    tavorin::MainWindow window;
    window.show();
    return app.exec();
}
