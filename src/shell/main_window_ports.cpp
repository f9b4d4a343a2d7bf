// The port watcher: keeps the port box in step with the system's serial ports.
#include "shell/main_window.h"

#include "shell/serial_port_source.h"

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
    // Never rebuild under an open drop-down; the next timeout after it closes applies changes.
    if (com_combo->view()->isVisible())
        return;

    const std::optional<QStringList> ports = list_serial_ports();
    if (!ports)
        return; // no enumerator, or it failed: keep the box and try again next time
    if (*ports == last_known_ports)
        return;
    last_known_ports = *ports;

    const QString previous = com_combo->currentText().trimmed();
    const QSignalBlocker blocker(com_combo);
    com_combo->clear();

    if (ports->isEmpty()) {
        com_combo->setPlaceholderText(QStringLiteral("Cihaz bulunamadı"));
        set_disconnected_state();
        return;
    }

    com_combo->addItems(*ports);
    com_combo->setPlaceholderText(QStringLiteral("Port seçin..."));
    // Nothing becomes current but the previous choice or the saved port.
    com_combo->setCurrentIndex(-1);
    int index = previous.isEmpty() ? -1 : ports->indexOf(previous);
    if (index < 0) {
        const QString saved_port = setting_text(config, "com_port", QString());
        index = saved_port.isEmpty() ? -1 : ports->indexOf(saved_port);
    }
    if (index >= 0) {
        com_combo->setCurrentIndex(index);
        set_connected_state();
    }
}

void MainWindow::on_port_selected(int /*index*/)
{
    const QString port = com_combo->currentText().trimmed();
    if (port.isEmpty()) {
        set_disconnected_state();
        return;
    }
    config["com_port"] = port.toStdString();
    set_connected_state();
}

} // namespace tavorin
