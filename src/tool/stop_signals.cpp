/*
 * Turns requests to stop the process into a callback on an event loop, with one implementation per
 * platform. On Unix the handler records the signal and writes a byte to a pipe, whose read end
 * wakes a socket notifier that runs the callback. On Windows a console handler posts the callback
 * to the application object instead. The state is global, so two live objects would overwrite each
 * other's. On other platforms the callback is never run.
 */
#include "tool/stop_signals.h"

#include <QSocketNotifier>

#include <utility>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <csignal>
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavorin::tool {

int exit_code_for_signal(int signal_number)
{
    return 128 + signal_number;
}

#ifdef Q_OS_UNIX
namespace {

// Shared with the handler, which may touch nothing else.
volatile std::sig_atomic_t first_signal = 0;
int wake_pipe[2] = {-1, -1};
struct sigaction earlier_int {};
struct sigaction earlier_term {};

void note_signal(int signal_number)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int saved_errno = errno;
    if (first_signal == 0)
        first_signal = signal_number;
    // The pipe is non-blocking: when it is full this byte is dropped, but the bytes already
    // waiting wake the notifier anyway.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

} // namespace

StopSignals::StopSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal))
{
    first_signal = 0;
    // Close-on-exec: avrdude must not inherit the pipe.
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(wake_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        // Empties the pipe, or the notifier would fire again for the same bytes. Several quick
        // signals can therefore share one callback.
        while (::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
        }
        if (on_signal_)
            on_signal_();
    });
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &earlier_int);
    ::sigaction(SIGTERM, &action, &earlier_term);
}

StopSignals::~StopSignals()
{
    // Without a notifier the constructor returned before installing handlers, so there is nothing
    // to restore.
    if (!notifier_)
        return;
    ::sigaction(SIGINT, &earlier_int, nullptr);
    ::sigaction(SIGTERM, &earlier_term, nullptr);
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    ::close(wake_pipe[0]);
    ::close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
}

int StopSignals::received() const
{
    return first_signal;
}

#elif defined(Q_OS_WIN)
namespace {

// Ctrl+C and Ctrl+Break in the console arrive on a thread of the system's; they count as
// SIGINT. The callback is posted to the application's thread.
std::atomic<int> first_signal{0};
std::function<void()> *windows_callback = nullptr;

BOOL WINAPI note_console_event(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    int none = 0;
    // Stores SIGINT only while the value is still 0, so the first event is kept.
    first_signal.compare_exchange_strong(none, SIGINT);
    if (windows_callback && QCoreApplication::instance()) {
        std::function<void()> callback = *windows_callback;
        QMetaObject::invokeMethod(QCoreApplication::instance(), callback, Qt::QueuedConnection);
    }
    // TRUE marks the event as handled; otherwise the default handler would end the process.
    return TRUE;
}

} // namespace

StopSignals::StopSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal))
{
    first_signal = 0;
    windows_callback = &on_signal_;
    SetConsoleCtrlHandler(note_console_event, TRUE);
}

StopSignals::~StopSignals()
{
    SetConsoleCtrlHandler(note_console_event, FALSE);
    windows_callback = nullptr;
}

int StopSignals::received() const
{
    return first_signal;
}

#else

StopSignals::StopSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {}

StopSignals::~StopSignals() = default;

int StopSignals::received() const
{
    return 0;
}

#endif

} // namespace tavorin::tool
