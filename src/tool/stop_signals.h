#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tavorin::tool {

// While it lives, SIGINT and SIGTERM no longer end the process at once: the signal is noted and
// `on_signal` runs on the event loop of the thread that made this object (through a pipe
// written by the handler), so that a read can kill its child and remove its scratch files
// before the process exits. On Windows, Ctrl+C and Ctrl+Break in the console count as SIGINT.
// One at a time.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> on_signal);
    ~StopSignals(); // the earlier handlers again
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The first signal that came (SIGINT, SIGTERM), or 0.
    int received() const;

private:
    std::function<void()> on_signal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The conventional exit code for a process ended by `signal_number`: 128 + the number
// (130 for SIGINT, 143 for SIGTERM).
int exit_code_for_signal(int signal_number);

} // namespace tavorin::tool
