// The port watcher's side of the window: shows what PortWatcher decides.
#include "shell/main_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTimer>

namespace tavorin {

void MainWindow::setup_timers()
{
    port_timer = new QTimer(this);
    connect(port_timer, &QTimer::timeout, this, &MainWindow::refresh_ports_smart);
    port_timer->start(2000);
}

void MainWindow::refresh_ports_smart()
{
    const std::optional<PortBoxUpdate> update =
        port_watcher_->refresh(com_combo->view()->isVisible(), com_combo->currentText(),
                               setting_text(config, "com_port", QString()), last_known_ports);
    if (!update)
        return;
    last_known_ports = update->items;

    // Blocked: a refresh never runs on_port_selected and never writes com_port.
    const QSignalBlocker blocker(com_combo);
    com_combo->clear();
    com_combo->setPlaceholderText(update->placeholder);
    com_combo->addItems(update->items);
    // Nothing becomes current but what the watcher chose.
    com_combo->setCurrentIndex(-1);
    com_combo->setCurrentIndex(update->current_index);
    apply_connection(update->connection);
}

void MainWindow::on_port_selected(int /*index*/)
{
    const PortChoice choice = PortWatcher::choose(com_combo->currentText());
    if (choice.com_port)
        config["com_port"] = choice.com_port->toStdString();
    apply_connection(choice.connection);
}

void MainWindow::apply_connection(ConnectionChange change)
{
    switch (change) {
    case ConnectionChange::Keep: break;
    case ConnectionChange::Connected: set_connected_state(); break;
    case ConnectionChange::Disconnected: set_disconnected_state(); break;
    }
}

} // namespace tavorin
