#pragma once

#include <QMainWindow>

namespace tavorin {

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace tavorin
