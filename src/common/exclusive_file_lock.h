#pragma once

#include <QString>
#include <QtGlobal>

namespace tavorin {

// A lock file that only the system's own locks decide, shared by programs on one machine. On
// Windows the file is held open unshared and goes with its last handle; elsewhere an flock(2)
// is held on it and the holder removes it before letting go. Either way a program that dies
// lets go with its handles, and nothing is judged from the process id or age a file records:
// a lock judged stale while its holder lived would let two programs in at once.
class ExclusiveFileLock {
public:
    enum class Outcome {
        Held,
        HeldByAnother, // still so when the wait ended
        Unavailable,   // the lock cannot be made here: no such folder, no right to write, or
                       // something not a regular file at the path
    };

    // Asks every millisecond for up to `wait_ms` while another holds it.
    ExclusiveFileLock(QString path, int wait_ms);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    Outcome outcome() const { return outcome_; }
    bool held() const { return outcome_ == Outcome::Held; }
    // Lets go before the end of its life; nothing when not held.
    void release();

private:
    QString path_;
    qintptr handle_ = -1; // a file descriptor, or a Windows HANDLE
    Outcome outcome_ = Outcome::Unavailable;
};

} // namespace tavorin
