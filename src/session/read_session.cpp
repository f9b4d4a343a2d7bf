#include "session/read_session.h"

#include "common/text_format.h"
#include "device/avrdude_dump_thread.h"
#include "flight/read_dump_names.h"
#include "session/folder_write_check.h"
#include "session/port_permission_hint.h"
#include "session/probable_read_cause.h"
#include "session/read_dump_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    // Refused before avrdude reads the device: its dump would have nowhere to go.
    if (const std::optional<QString> reason = folder_write_error(data_dir_)) {
        emit log_lines({format_text(">>> HATA: Veri klasörüne yazılamıyor, okuma başlatılmadı: "
                                    "{} ({})",
                                    QDir::toNativeSeparators(data_dir_), *reason)});
        return std::nullopt;
    }

    const QString dump_path =
        QDir::toNativeSeparators(QDir(data_dir_).filePath(read_dump_file_name(pressed_at)));
    hooks_.store_settings(dump_path);

    const QString partial_path = partial_dump_path(dump_path);
    const auto [command, error] = hooks_.dump_command(port, partial_path);
    if (!command)
        return UserMessage{UserMessage::Kind::Critical, QStringLiteral("Hata"),
                           error.value_or(QString())};

    busy_ = true;
    hint_given_ = false;
    recent_tool_lines_.clear();
    outcome_.reset();
    dump_path_ = dump_path;
    partial_path_ = partial_path;
    port_ = port;
    cause_rows_ = &read_cause_rows_for(*command);
    const quint64 number = ++read_number_;
    emit started();
    emit log_cleared();
    emit log_lines({QStringLiteral(">>> BAĞLANTI BAŞLATILIYOR..."), QStringLiteral("Port: ") + port,
                    QStringLiteral("Dosya: ") + dump_path});

    auto *thread = new AvrdudeDumpThread(*command, partial_path);
    thread->set_silence_limit_s(read_timeout_s_);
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
    // The dump's final name is the session's: the worker wrote to the temporary one.
    connect(thread, &AvrdudeDumpThread::finished_success, this, [this, number] {
        if (number == read_number_)
            on_worker_end(true, dump_path_);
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
    recent_tool_lines_ += lines;
    if (recent_tool_lines_.size() > CAUSE_LINES_KEPT)
        recent_tool_lines_.remove(0, recent_tool_lines_.size() - CAUSE_LINES_KEPT);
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
    // The tool has ended: its file is closed.
    if (success) {
        if (const std::optional<QString> error = keep_partial_dump())
            return on_worker_end(false, *error);
    } else {
        remove_partial_dump();
    }
    // Every tool line was gathered before the worker's final signal; the outcome follows the
    // last of them into the log.
    outcome_ = std::make_pair(success, success ? dump_path_ : text);
    batcher_.close();
}

void ReadSession::report_outcome()
{
    if (!busy_ || !outcome_)
        return;
    const auto [success, text] = *std::exchange(outcome_, std::nullopt);
    QStringList closing{QString()};
    if (!success) {
        if (const std::optional<QString> cause =
                probable_read_cause(recent_tool_lines_, port_, *cause_rows_))
            closing << *cause;
    }
    if (kept_elsewhere_line_)
        closing << *std::exchange(kept_elsewhere_line_, std::nullopt);
    closing << (success ? QStringLiteral(">>> İŞLEM BAŞARILI: ") : QStringLiteral(">>> HATA: ")) +
                   text;
    recent_tool_lines_.clear();
    emit log_lines(closing);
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
    remove_partial_dump();
}

std::optional<QString> ReadSession::keep_partial_dump()
{
    const QString partial = std::exchange(partial_path_, QString());
    // A tool that succeeded without writing leaves nothing to rename; the file's own read
    // then says what is missing.
    const QFileInfo written(partial);
    if (partial.isEmpty() || !written.exists())
        return std::nullopt;
    // avrdude reports success also when it could not write its file out (a full disk leaves it
    // empty); an EEPROM read is never empty, and the flight is still on the device.
    if (written.size() == 0) {
        QFile::remove(partial);
        return QStringLiteral("Kritik Hata: Döküm kaydedilemedi: avrdude dosyaya hiç bayt "
                              "yazamadı (disk dolu olabilir); uçuş verisi cihazda duruyor");
    }
    // This console's own dump of the same name (two reads in one second) is replaced; one that
    // another console read in that second stays.
    const KeptDump kept = keep_read_dump(partial, dump_path_, dump_path_ == last_kept_dump_);
    if (!kept.path) {
        // The read's bytes stay where the tool put them: the only copy of the flight.
        return format_text("Kritik Hata: Döküm kaydedilemedi: {} (okunan veri: {})", kept.error,
                           QDir::toNativeSeparators(partial));
    }
    if (*kept.path != dump_path_) {
        kept_elsewhere_line_ =
            format_text(">>> UYARI: {} başka bir okumanın dökümü; bu okuma {} olarak kaydedildi.",
                        dump_path_, *kept.path);
        dump_path_ = *kept.path;
        hooks_.store_settings(dump_path_);
    }
    last_kept_dump_ = dump_path_;
    return std::nullopt;
}

void ReadSession::remove_partial_dump()
{
    const QString partial = std::exchange(partial_path_, QString());
    if (!partial.isEmpty())
        QFile::remove(partial);
}

UserMessage ReadSession::failure_message(const QString &error)
{
    return {UserMessage::Kind::Critical, QStringLiteral("EEPROM Okuma Hatası"),
            format_text("EEPROM okuma sırasında bir hata oluştu.\n\nDetay: {}\n\nLütfen COM "
                        "portunu, bağlantıyı ve avrdude ayarlarını kontrol et.",
                        error)};
}

} // namespace tavorin
