#include "device/avrdude_dump_thread.h"

#include "device/output_line_splitter.h"

#include <QProcess>
#include <exception>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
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

void hide_console_window(QProcess &process)
{
#ifdef Q_OS_WIN
    // Windows opens a console for a console tool started from a GUI program; keep it hidden.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_HIDE;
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
    process.setProgram(command.value(0));
    process.setArguments(command.mid(1));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel); // standard input untouched
    process.start();
    if (!process.waitForStarted(-1))
        return critical_error(process.errorString());

    OutputLineSplitter splitter;
    const auto emit_lines = [&](const QStringList &lines) {
        for (const QString &line : lines)
            emit progress_update(line);
        if (!lines.isEmpty())
            emit progress_lines(lines);
    };

    bool kill_sent = false;
    for (;;) {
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

    if (process.exitStatus() == QProcess::CrashExit)
        return critical_error(kill_sent ? STOPPED_MESSAGE : process.errorString());
    if (process.exitCode() != 0)
        return QStringLiteral("Çıkış kodu: ") + QString::number(process.exitCode());
    return std::nullopt;
}

} // namespace tavorin
