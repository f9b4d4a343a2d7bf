#include "common/exclusive_file_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <utility>

namespace tavorin {
namespace {

enum class Attempt {
    Held,
    Busy,
    Replaced, // the holder waited for removed the file as it let go
    Unavailable,
};

#ifdef Q_OS_WIN

Attempt take_once(const QString &path, qintptr &handle)
{
    const QString native = QDir::toNativeSeparators(path);
    // Unshared, so every other open fails while it is held; the system deletes the file with
    // the last handle, also a dead program's.
    const HANDLE opened = CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()),
                                      GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (opened != INVALID_HANDLE_VALUE) {
        handle = reinterpret_cast<qintptr>(opened);
        return Attempt::Held;
    }
    const DWORD code = GetLastError();
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ? Attempt::Busy
                                                                           : Attempt::Unavailable;
}

void let_go(const QString &, qintptr handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

#else

bool same_file(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Attempt take_once(const QString &path, qintptr &handle)
{
    const QByteArray name = QFile::encodeName(path);
    // Read and write: an exclusive flock on NFS is a write lock, which a read-only file refuses.
    // Unblocked, so that nothing but a regular file is ever waited on.
    const int fd =
        ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0)
        return Attempt::Unavailable;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return Attempt::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK || error == EINTR ? Attempt::Busy : Attempt::Unavailable;
    }
    // A holder removes the file before it lets go, so a lock had on a file no longer at the
    // path guards nothing: whoever holds the file there now is the holder.
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || !same_file(opened, named)) {
        ::close(fd);
        return Attempt::Replaced;
    }
    handle = fd;
    return Attempt::Held;
}

void let_go(const QString &path, qintptr handle)
{
    // Removed while still held, so that no one takes the lock on a file about to go.
    ::unlink(QFile::encodeName(path).constData());
    ::close(int(handle));
}

#endif

} // namespace

ExclusiveFileLock::ExclusiveFileLock(QString path, int wait_ms) : path_(std::move(path))
{
    // A device or FIFO is never opened: opening some of them does something.
    const QFileInfo found(path_);
    if (found.exists() && !found.isFile())
        return;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (take_once(path_, handle_)) {
        case Attempt::Held: outcome_ = Outcome::Held; return;
        case Attempt::Unavailable: outcome_ = Outcome::Unavailable; return;
        case Attempt::Busy:
        case Attempt::Replaced: break;
        }
        if (waited.elapsed() >= wait_ms) {
            outcome_ = Outcome::HeldByAnother;
            return;
        }
        QThread::msleep(1);
    }
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    release();
}

void ExclusiveFileLock::release()
{
    if (!held())
        return;
    let_go(path_, handle_);
    handle_ = -1;
    outcome_ = Outcome::Unavailable;
}

} // namespace tavorin
