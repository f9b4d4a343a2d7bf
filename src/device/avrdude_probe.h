#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <optional>

namespace tavorin {

// The version avrdude names in its usage text ("avrdude version 7.1, URL: ..."), or none.
std::optional<QString> avrdude_version_of(const QString &usage_text);

// What running "<program> -?" told.
struct AvrdudeProbeResult {
    QString program;
    std::optional<QString> version; // set when the program answered as avrdude does
    QString error;                  // why not, for the user; empty when a version was read
};

// Runs "<program> -?" without blocking the thread it lives on (the GUI thread): the process is
// watched by signals and killed when it has not ended within `timeout_ms`. One probe at a time;
// a new start abandons the previous one, whose result is never announced.
class AvrdudeProbe : public QObject {
    Q_OBJECT

public:
    static constexpr int DEFAULT_TIMEOUT_MS = 3000;

    explicit AvrdudeProbe(QObject *parent = nullptr, int timeout_ms = DEFAULT_TIMEOUT_MS);
    ~AvrdudeProbe() override;

    void start(const QString &program);
    // Kills a running probe; its result is never announced.
    void stop();
    bool is_running() const { return process_ != nullptr; }

signals:
    void finished(const AvrdudeProbeResult &result);

private:
    void end(const AvrdudeProbeResult &result);
    void release_process();

    const int timeout_ms_;
    QProcess *process_ = nullptr;
    QTimer timer_;
    QString program_;
};

} // namespace tavorin
