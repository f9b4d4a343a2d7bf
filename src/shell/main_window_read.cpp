// The device read: tool status, starting avrdude on a worker, and its outcome.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "device/avrdude_dump_thread.h"
#include "device/hardware_manager.h"
#include "views/user_dialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

namespace tavorin {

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

void MainWindow::start_dump()
{
    if (reading)
        return; // one read at a time
    const QString port = com_combo->currentText().trimmed();
    if (port.isEmpty()) {
        user_dialogs().show_message(this, UserDialogs::MessageKind::Warning, QStringLiteral("Hata"),
                                    QStringLiteral("Port seçilmedi."));
        return;
    }

    const QString timestamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString dump_path = QDir::toNativeSeparators(
        QDir(app_data_dir).filePath(format_text("eeprom_dump_{}.bin", timestamp)));
    config["last_dump_file"] = dump_path.toStdString();
    save_config();

    const auto [command, error] = hw_manager->get_dump_command(port, dump_path);
    if (!command) {
        user_dialogs().show_message(this, UserDialogs::MessageKind::Critical,
                                    QStringLiteral("Hata"), error.value_or(QString()));
        return;
    }

    reading = true;
    btn_read->setEnabled(false);
    btn_load->setEnabled(false);
    progress->show();
    progress->setRange(0, 0);

    log_text->clear();
    append_log(format_text(">>> BAĞLANTI BAŞLATILIYOR...\nPort: {}\nDosya: {}", port, dump_path));

    worker = new AvrdudeDumpThread(*command, dump_path);
    // Released once its thread has ended, after its final signal has been delivered.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &AvrdudeDumpThread::progress_update, this, &MainWindow::append_log);
    connect(worker, &AvrdudeDumpThread::finished_success, this, &MainWindow::on_dump_success);
    connect(worker, &AvrdudeDumpThread::finished_error, this, &MainWindow::on_dump_error);
    worker->start();
}

void MainWindow::on_dump_success(const QString &path)
{
    if (!reading)
        return; // a read stopped by closing the window reports nothing
    append_log(format_text("\n>>> İŞLEM BAŞARILI: {}", path));
    reset_ui();
    process_file(path);
}

void MainWindow::on_dump_error(const QString &error)
{
    if (!reading)
        return;
    append_log(format_text("\n>>> HATA: {}", error));
    reset_ui();
    user_dialogs().show_message(
        this, UserDialogs::MessageKind::Critical, QStringLiteral("EEPROM Okuma Hatası"),
        format_text("EEPROM okuma sırasında bir hata oluştu.\n\nDetay: {}\n\nLütfen COM portunu, "
                    "bağlantıyı ve avrdude ayarlarını kontrol et.",
                    error));
}

void MainWindow::reset_ui()
{
    reading = false;
    btn_read->setEnabled(true);
    btn_load->setEnabled(true);
    progress->hide();
}

void MainWindow::stop_worker()
{
    if (!worker)
        return;
    // The tool is killed and the thread awaited, so no avrdude outlives the window and no
    // running thread object is destroyed.
    reading = false;
    worker->stop();
    worker->wait();
    delete worker.data();
}

} // namespace tavorin
