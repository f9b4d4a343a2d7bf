#include "shell/main_window.h"

namespace tavorin {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tavorin Flight Console"));
}

} // namespace tavorin
