#include "session/read_session.h"

#include "common/text_format.h"
#include "device/avrdude_dump_thread.h"
#include "session/port_permission_hint.h"

#include <QDir>

#include <utility>

namespace tavorin {

ReadSession::ReadSession(QString data_dir, Hooks hooks, QObject *parent)
    : QObject(parent), data_dir_(std::move(data_dir)), hooks_(std::move(hooks)),
      batcher_(LOG_LINES_PER_FRAME, LOG_MAX_LINES)
{
    connect(&batcher_, &LineBatcher::lines_ready, this, &ReadSession::on_tool_lines);
    connect(&batcher_, &LineBatcher::drained, this, &ReadSession::report_outcome);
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
    outcome_.reset();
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
    // The lines of each read are gathered on the worker's thread as they are emitted, so a
    // flood posts one wake-up per batch, not one event per line. Every line is gathered before the
    // worker emits its final signal, which arrives queued. A read abandoned meanwhile has a stale
    // number, so its late signals say nothing.
    connect(
        thread, &AvrdudeDumpThread::progress_lines, &batcher_,
        [batcher = &batcher_](const QStringList &lines) { batcher->add_lines(lines); },
        Qt::DirectConnection);
    connect(thread, &AvrdudeDumpThread::finished_success, this,
            [this, number](const QString &path) {
                if (number == read_number_)
                    on_worker_end(true, path);
            });
    connect(thread, &AvrdudeDumpThread::finished_error, this,
            [this, number](const QString &error_text) {
                if (number == read_number_)
                    on_worker_end(false, error_text);
            });
    thread->start();
    return std::nullopt;
}

void ReadSession::on_tool_lines(QStringList lines)
{
    if (!busy_)
        return;
    if (!hint_given_) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (const std::optional<QString> hint = port_permission_hint(lines.at(i), port_)) {
                hint_given_ = true;
                lines.insert(i + 1, *hint);
                break;
            }
        }
    }
    emit log_lines(lines);
}

void ReadSession::on_worker_end(bool success, const QString &text)
{
    if (!busy_ || outcome_)
        return;
    // Every tool line was gathered before the worker's final signal; the outcome follows the
    // last of them into the log.
    outcome_ = std::make_pair(success, text);
    batcher_.close();
}

void ReadSession::report_outcome()
{
    if (!busy_ || !outcome_)
        return;
    const auto [success, text] = *std::exchange(outcome_, std::nullopt);
    emit log_lines(
        {QString(),
         (success ? QStringLiteral(">>> İŞLEM BAŞARILI: ") : QStringLiteral(">>> HATA: ")) + text});
    busy_ = false;
    if (success)
        emit succeeded(text);
    else
        emit failed(text);
}

void ReadSession::stop()
{
    if (busy_ && worker_)
        worker_->stop();
}

void ReadSession::abandon()
{
    busy_ = false;
    outcome_.reset();
    ++read_number_;
    if (worker_) {
        // The tool is killed and the thread awaited, so no avrdude outlives the window and no
        // running thread object is destroyed.
        worker_->stop();
        worker_->wait();
        delete worker_.data();
    }
    // After the wait: no line of the abandoned read can come any more.
    batcher_.discard();
}

UserMessage ReadSession::failure_message(const QString &error)
{
    return {UserMessage::Kind::Critical, QStringLiteral("EEPROM Okuma Hatası"),
            format_text("EEPROM okuma sırasında bir hata oluştu.\n\nDetay: {}\n\nLütfen COM "
                        "portunu, bağlantıyı ve avrdude ayarlarını kontrol et.",
                        error)};
}

} // namespace tavorin
