#include "device/avrdude_probe.h"

#include "common/text_format.h"
#include "device/hidden_console_window.h"

#include <QRegularExpression>

#include <utility>

namespace tavorin {
namespace {

// The usage text is short; more than this is not avrdude's.
constexpr qint64 MAX_OUTPUT_BYTES = 64 * 1024;

} // namespace

std::optional<QString> avrdude_version_of(const QString &usage_text)
{
    // The capture is lazy and must be followed by an optional comma and then whitespace or the
    // end, so "avrdude version 7.1, URL:" gives "7.1".
    static const QRegularExpression version(
        QStringLiteral("avrdude version ([0-9][0-9A-Za-z._+-]*?),?(\\s|$)"));
    const QRegularExpressionMatch match = version.match(usage_text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

AvrdudeProbe::AvrdudeProbe(QObject *parent, int timeout_ms)
    : QObject(parent), timeout_ms_(timeout_ms)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        end({program_, std::nullopt,
             format_text("{:g} saniyede yanıt vermedi", timeout_ms_ / 1000.0)});
    });
}

AvrdudeProbe::~AvrdudeProbe()
{
    release_process();
}

void AvrdudeProbe::start(const QString &program)
{
    release_process();
    program_ = program;
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    hide_console_window(*process_);
    QProcess *process = process_;
    connect(process, &QProcess::finished, this, [this, process] {
        if (process != process_)
            return;
        // The exit code plays no part; the text alone decides.
        const QString output = QString::fromLocal8Bit(process->read(MAX_OUTPUT_BYTES));
        if (const std::optional<QString> version = avrdude_version_of(output))
            end({program_, version, QString()});
        else
            end({program_, std::nullopt, QStringLiteral("avrdude gibi yanıt vermedi")});
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Other errors are ignored here: a crash also arrives through finished, whereas a failed
        // launch never does.
        if (process != process_ || error != QProcess::FailedToStart)
            return;
        end({program_, std::nullopt, process->errorString()});
    });
    // The timer starts first because a launch can fail inside start(); end then stops it, and no
    // later timeout announces a second result.
    timer_.start(timeout_ms_);
    process->start(program, {QStringLiteral("-?")}, QIODevice::ReadOnly);
}

void AvrdudeProbe::stop()
{
    release_process();
}

void AvrdudeProbe::end(const AvrdudeProbeResult &result)
{
    // Released before the signal, so a receiver can call start from its slot and is_running is
    // already false.
    release_process();
    emit finished(result);
}

void AvrdudeProbe::release_process()
{
    timer_.stop();
    if (!process_)
        return;
    QProcess *process = std::exchange(process_, nullptr);
    // Disconnected before the kill, so the exit it causes is not taken for an answer.
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        // A killed process ends at once; the short wait reaps it so no zombie stays behind.
        process->waitForFinished(1000);
    }
    // Deletion is deferred because this can run inside one of the process's own signals.
    process->deleteLater();
}

} // namespace tavorin
