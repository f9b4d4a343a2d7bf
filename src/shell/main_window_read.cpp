// The device read's side of the window: shows what ReadSession decides.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "device/avrdude_dump_thread.h"
#include "device/hardware_manager.h"
#include "device/read_timeout.h"
#include "session/read_session.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tavorin {

// Shows whether both the program and its configuration file were found; with either one missing
// the label turns to the red error. Called again after a setting that names a tool file is edited.
void MainWindow::update_tool_status()
{
    const auto [program, conf] = hw_manager->find_avrdude();
    if (program && conf) {
        backend_lbl->setText(format_text("Sürücü: {} (Hazır)", QFileInfo(*program).fileName()));
        backend_lbl->setStyleSheet(
            QStringLiteral("color: #10b981; font-size: 13px; margin-top: 8px;"));
    } else {
        backend_lbl->setText(QStringLiteral("Hata: Sürücü dosyaları eksik!"));
        backend_lbl->setStyleSheet(
            QStringLiteral("color: #ef4444; font-size: 13px; margin-top: 8px; font-weight: bold;"));
    }
}

bool MainWindow::is_reading() const
{
    return read_session->is_busy();
}

// Hands the chosen port and the current time to the session. An empty result means the read was
// started; otherwise the message tells the user why not.
void MainWindow::start_dump()
{
    // Read from config before each start, so an edited timeout counts from the next read on.
    read_session->set_read_timeout_s(read_timeout_s(config));
    const std::optional<UserMessage> refusal =
        read_session->start(com_combo->currentText(), QDateTime::currentDateTime());
    if (refusal)
        show_message(*refusal);
    worker = read_session->worker();
}

void MainWindow::enter_busy_state()
{
    btn_read->setEnabled(false);
    btn_load->setEnabled(false);
    // reset_ui only hides this button, so it is enabled afresh for each read.
    btn_stop->setEnabled(true);
    btn_stop->show();
    progress->show();
    // An equal minimum and maximum of 0 makes Qt show a moving busy bar instead of a percentage.
    progress->setRange(0, 0);
}

// The session has written the outcome's lines to the log.
void MainWindow::on_dump_success(const QString &path)
{
    // The controls come back before the file is processed, so they are usable whatever becomes of
    // it.
    reset_ui();
    process_file(path);
}

void MainWindow::on_dump_error(const QString &error)
{
    // Done before the message, so the window behind it no longer looks busy.
    reset_ui();
    show_message(ReadSession::failure_message(error));
}

void MainWindow::reset_ui()
{
    btn_read->setEnabled(true);
    btn_load->setEnabled(true);
    btn_stop->hide();
    progress->hide();
}

void MainWindow::stop_worker()
{
    read_session->abandon();
}

} // namespace tavorin
