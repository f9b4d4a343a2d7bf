#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <optional>

namespace tavorin {

// Runs the dump command as a child process on a thread of its own and reports through three
// signals, delivered queued to receivers on other threads: one progress_update per output line
// as it arrives, then exactly one of finished_success and finished_error, always last.
//
// Beside each line's progress_update, progress_lines carries the same lines gathered as they
// arrive together (one read of the tool's output), in order, after their progress_update
// signals and before the final signal: a receiver on another thread then takes one queued
// event per read instead of one per line.
class AvrdudeDumpThread : public QThread {
    Q_OBJECT

public:
    // `command`: the program, then its arguments, each one item. Does nothing until started.
    AvrdudeDumpThread(QStringList command, QString output_file, QObject *parent = nullptr);
    // Stops a run that is still going and waits for it, so a running worker is never torn down.
    ~AvrdudeDumpThread() override;

    // Thread-safe. Asks a running tool to be killed; the run then ends within a few tens of
    // milliseconds with finished_error("Kritik Hata: İşlem durduruldu"), or with the tool's own
    // outcome if it had already ended. Called before start, the run starts nothing and ends so.
    void stop();

    // Before start: a run whose tool gives no new output line for `seconds` kills the tool and
    // ends with finished_error("Kritik Hata: Cihaz {seconds} sn yanıt vermedi"), as when a
    // programmer is unplugged mid-read. 0, the default, sets no limit.
    void set_silence_limit_s(int seconds) { silence_limit_s_ = seconds; }

    const QStringList command;
    const QString output_file;

signals:
    void progress_update(const QString &line);
    void progress_lines(const QStringList &lines);
    void finished_success(const QString &output_file);
    void finished_error(const QString &error);

protected:
    void run() override;

private:
    // The run's outcome: the error text, or none for success.
    std::optional<QString> _run_tool();

    // Set by stop() on any thread; QThread's own interruption flag is reset by start().
    std::atomic<bool> stop_requested_{false};
    int silence_limit_s_ = 0;
};

} // namespace tavorin
