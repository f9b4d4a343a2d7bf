#pragma once

#include "device/avrdude_dump_thread.h"
#include "device/read_timeout.h"
#include "session/line_batcher.h"
#include "session/probable_read_cause.h"
#include "session/user_message.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace tavorin {

// The newest lines the window's log keeps; older ones are dropped from its top.
constexpr int LOG_MAX_LINES = 10000;
// The most tool lines one frame adds to the log, so that no insertion stalls the window.
constexpr int LOG_LINES_PER_FRAME = 2000;

// One read of the altimeter, from the press of the read button to its one final outcome: the
// dump file's name, the busy state, the tool's lines and every text of the log and of the boxes.
// The window shows what it announces and nothing else. Lives on the GUI thread.
//
// The log of a read: log_cleared, then the three opening lines, the tool's lines (in batches,
// at most one per frame; of a flood, at least the newest LOG_MAX_LINES), then an empty line and
// ">>> İŞLEM BAŞARILI: {path}" or (after ">>> Olası neden: ...", when the tool's lines tell one)
// ">>> HATA: {error}", then succeeded or failed. Busy from
// started until that outcome, which waits for the tool's last line to be handed on.
//
// The tool writes the dump under a temporary name of its own beside it (read_dump_name.h), which
// becomes the dump's own name only when the read succeeds (or the next free numbered name, after
// a ">>> UYARI: " line, when another console's read of the same second holds that one); a failed,
// stopped or abandoned read removes it, so no partial dump is ever left under a dump's name. (A
// complete dump that cannot take its name is kept under the temporary one, which the error names.)
// A read whose tool gives no new line for the read timeout is stopped and fails with "Kritik Hata:
// Cihaz {s} sn yanıt vermedi".
class ReadSession : public QObject {
    Q_OBJECT

public:
    // The dump command, or no command and an error text fit for the user.
    using DumpCommand = std::pair<std::optional<QStringList>, std::optional<QString>>;

    struct Hooks {
        // Puts the dump path into the settings and saves them, before the command is asked for.
        std::function<void(const QString &dump_path)> store_settings;
        // The tool locator's command for (trimmed port, dump path).
        std::function<DumpCommand(const QString &port, const QString &dump_path)> dump_command;
    };

    ReadSession(QString data_dir, Hooks hooks, QObject *parent = nullptr);
    // Abandons a running read: no tool outlives the session.
    ~ReadSession() override;

    // The read button's press at `pressed_at`. Gives the box to show when the read cannot start
    // (no port; no tool), or none: the read started, one already runs (one at a time), or the
    // data folder takes no file (its one ">>> HATA: " line is in the log, nothing else happens).
    std::optional<UserMessage> start(const QString &port_text, const QDateTime &pressed_at);
    // The user's stop: the tool is killed and the read ends as failed with the worker's
    // "Kritik Hata: İşlem durduruldu" (or with the tool's own outcome if it had just ended).
    void stop();
    // The window goes: the tool is killed, its thread awaited, and nothing more is announced.
    void abandon();

    // For the reads that start from now on (whole seconds, at least 1).
    void set_read_timeout_s(int seconds) { read_timeout_s_ = seconds; }

    bool is_busy() const { return busy_; }
    // The dump file of the latest read that started (empty before the first); once it has
    // succeeded, the name its dump took.
    const QString &dump_path() const { return dump_path_; }
    // The worker of the running read; null once it has been released.
    AvrdudeDumpThread *worker() const { return worker_.data(); }

    // The box that follows a failed read.
    static UserMessage failure_message(const QString &error);

signals:
    void started();
    void log_cleared();
    void log_lines(const QStringList &lines);
    void succeeded(const QString &dump_path);
    void failed(const QString &error);

private:
    void on_tool_lines(QStringList lines);
    void on_worker_end(bool success, const QString &text);
    void report_outcome();
    // On success the complete dump takes its name; gives the error text when it cannot.
    std::optional<QString> keep_partial_dump();
    void remove_partial_dump();

    const QString data_dir_;
    const Hooks hooks_;
    LineBatcher batcher_;
    QPointer<AvrdudeDumpThread> worker_;
    QString dump_path_;
    QString partial_path_;                       // of the running read; empty once kept or removed
    QString last_kept_dump_;                     // the newest dump a read of this session kept
    std::optional<QString> kept_elsewhere_line_; // when the dump took a numbered name
    QString port_;
    // The probable-cause rows of the running command's programmer.
    const std::vector<ReadCauseRow> *cause_rows_ = &avrdude_read_cause_rows();
    int read_timeout_s_ = DEFAULT_READ_TIMEOUT_S;
    bool busy_ = false;
    bool hint_given_ = false;
    // The newest tool lines of the running read, where a failure's probable cause is read.
    static constexpr qsizetype CAUSE_LINES_KEPT = 200;
    QStringList recent_tool_lines_;
    std::optional<std::pair<bool, QString>> outcome_; // (success, path or error) until reported
    quint64 read_number_ = 0; // tells a running read's signals from those of an abandoned one
};

} // namespace tavorin
