#include "device/avrdude_dump_thread.h"

#include "device/hidden_console_window.h"
#include "device/output_line_splitter.h"

#include "common/text_format.h"

#include <QElapsedTimer>
#include <QProcess>
#include <exception>
#include <utility>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace tavorin {
namespace {

// How long one wait for output may last before a stop request is looked at. Output and the
// tool's exit end the wait at once, so this bounds only how late a stop is noticed.
constexpr int STOP_POLL_MS = 20;

const QString STOPPED_MESSAGE = QStringLiteral("İşlem durduruldu");

QString critical_error(const QString &message)
{
    return QStringLiteral("Kritik Hata: ") + message;
}

// The tool dies with the thread that started it, also when this process is killed outright
// (SIGKILL, a crash): no avrdude is left holding the serial port. Runs in the child between
// fork and exec, so only async-signal-safe calls.
void die_with_parent(QProcess &process)
{
#ifdef Q_OS_LINUX
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the parent died before the call took effect
            ::_exit(127);
    });
#else
    Q_UNUSED(process);
#endif
}

} // namespace

AvrdudeDumpThread::AvrdudeDumpThread(QStringList command_items, QString output_path,
                                     QObject *parent)
    : QThread(parent), command(std::move(command_items)), output_file(std::move(output_path))
{
}

AvrdudeDumpThread::~AvrdudeDumpThread()
{
    stop();
    wait();
}

void AvrdudeDumpThread::stop()
{
    stop_requested_.store(true);
}

void AvrdudeDumpThread::run()
{
    std::optional<QString> error;
    try {
        error = _run_tool();
    } catch (const std::exception &failure) {
        error = critical_error(QString::fromUtf8(failure.what()));
    } catch (...) {
        error = critical_error(QStringLiteral("bilinmeyen hata"));
    }
    if (error)
        emit finished_error(*error);
    else
        emit finished_success(output_file);
}

std::optional<QString> AvrdudeDumpThread::_run_tool()
{
    if (stop_requested_.load())
        return critical_error(STOPPED_MESSAGE);

    QProcess process;
    hide_console_window(process);
    die_with_parent(process);
    process.setProgram(command.value(0));
    process.setArguments(command.mid(1));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel); // standard input untouched
    process.start();
    if (!process.waitForStarted(-1))
        return critical_error(process.errorString());

    OutputLineSplitter splitter;
    QElapsedTimer since_last_line;
    since_last_line.start();
    const auto emit_lines = [&](const QStringList &lines) {
        if (!lines.isEmpty())
            since_last_line.restart();
        for (const QString &line : lines)
            emit progress_update(line);
        if (!lines.isEmpty())
            emit progress_lines(lines);
    };

    bool kill_sent = false;
    bool silent_too_long = false;
    for (;;) {
        if (!kill_sent && silence_limit_s_ > 0 &&
            since_last_line.hasExpired(qint64(silence_limit_s_) * 1000)) {
            process.kill();
            kill_sent = true;
            silent_too_long = true;
        }
        if (!kill_sent && stop_requested_.load()) {
            process.kill();
            kill_sent = true;
        }
        const bool got_output = process.waitForReadyRead(STOP_POLL_MS);
        emit_lines(splitter.feed(process.readAll()));
        if (!got_output && process.state() == QProcess::NotRunning)
            break;
        if (!got_output && process.error() == QProcess::ReadError)
            return critical_error(process.errorString());
    }
    emit_lines(splitter.feed(process.readAll()));
    if (const std::optional<QString> last_line = splitter.finish())
        emit_lines({*last_line});

    if (process.exitStatus() == QProcess::CrashExit) {
        if (silent_too_long)
            return critical_error(format_text("Cihaz {} sn yanıt vermedi", silence_limit_s_));
        return critical_error(kill_sent ? STOPPED_MESSAGE : process.errorString());
    }
    if (process.exitCode() != 0)
        return QStringLiteral("Çıkış kodu: ") + QString::number(process.exitCode());
    return std::nullopt;
}

} // namespace tavorin
