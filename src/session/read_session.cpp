#include "session/read_session.h"

#include "common/text_format.h"
#include "device/avrdude_dump_thread.h"
#include "session/port_permission_hint.h"

#include <QDir>

#include <utility>

namespace tavorin {

ReadSession::ReadSession(QString data_dir, Hooks hooks, QObject *parent)
    : QObject(parent), data_dir_(std::move(data_dir)), hooks_(std::move(hooks))
{
    connect(&batcher_, &LineBatcher::lines_ready, this, &ReadSession::log_lines);
}

ReadSession::~ReadSession()
{
    abandon();
}

std::optional<UserMessage> ReadSession::start(const QString &port_text, const QDateTime &pressed_at)
{
    if (busy_)
        return std::nullopt; // one read at a time
    const QString port = port_text.trimmed();
    if (port.isEmpty())
        return UserMessage{UserMessage::Kind::Warning, QStringLiteral("Hata"),
                           QStringLiteral("Port seçilmedi.")};

    const QString timestamp = pressed_at.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString dump_path = QDir::toNativeSeparators(
        QDir(data_dir_).filePath(format_text("eeprom_dump_{}.bin", timestamp)));
    hooks_.store_settings(dump_path);

    const auto [command, error] = hooks_.dump_command(port, dump_path);
    if (!command)
        return UserMessage{UserMessage::Kind::Critical, QStringLiteral("Hata"),
                           error.value_or(QString())};

    busy_ = true;
    hint_given_ = false;
    dump_path_ = dump_path;
    port_ = port;
    const quint64 number = ++read_number_;
    emit started();
    emit log_cleared();
    emit log_lines({QStringLiteral(">>> BAĞLANTI BAŞLATILIYOR..."), QStringLiteral("Port: ") + port,
                    QStringLiteral("Dosya: ") + dump_path});

    auto *thread = new AvrdudeDumpThread(*command, dump_path);
    worker_ = thread;
    // Released once its thread has ended, after its final signal has been delivered.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Queued across the threads: they arrive here in the worker's order. A read abandoned
    // meanwhile has a stale number, so its late signals say nothing.
    connect(thread, &AvrdudeDumpThread::progress_update, this, [this, number](const QString &line) {
        if (number == read_number_ && busy_)
            on_tool_line(line);
    });
    connect(thread, &AvrdudeDumpThread::finished_success, this,
            [this, number](const QString &path) {
                if (number != read_number_ || !busy_)
                    return;
                finish({QString(), QStringLiteral(">>> İŞLEM BAŞARILI: ") + path});
                emit succeeded(path);
            });
    connect(thread, &AvrdudeDumpThread::finished_error, this,
            [this, number](const QString &error_text) {
                if (number != read_number_ || !busy_)
                    return;
                finish({QString(), QStringLiteral(">>> HATA: ") + error_text});
                emit failed(error_text);
            });
    thread->start();
    return std::nullopt;
}

void ReadSession::on_tool_line(const QString &line)
{
    batcher_.add(line);
    if (hint_given_)
        return;
    if (const std::optional<QString> hint = port_permission_hint(line, port_)) {
        hint_given_ = true;
        batcher_.add(*hint);
    }
}

void ReadSession::finish(const QStringList &outcome_lines)
{
    // Every tool line goes before the outcome.
    batcher_.flush();
    emit log_lines(outcome_lines);
    busy_ = false;
}

void ReadSession::stop()
{
    if (busy_ && worker_)
        worker_->stop();
}

void ReadSession::abandon()
{
    busy_ = false;
    ++read_number_;
    batcher_.discard();
    if (!worker_)
        return;
    // The tool is killed and the thread awaited, so no avrdude outlives the window and no
    // running thread object is destroyed.
    worker_->stop();
    worker_->wait();
    delete worker_.data();
}

UserMessage ReadSession::failure_message(const QString &error)
{
    return {UserMessage::Kind::Critical, QStringLiteral("EEPROM Okuma Hatası"),
            format_text("EEPROM okuma sırasında bir hata oluştu.\n\nDetay: {}\n\nLütfen COM "
                        "portunu, bağlantıyı ve avrdude ayarlarını kontrol et.",
                        error)};
}

} // namespace tavorin
