#pragma once

// A FIFO made in a test's folder with its reading end held open without blocking, so that a
// writer's open returns at once and what it wrote can be read back. POSIX only.

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class FifoReader {
public:
    explicit FifoReader(const QString &path) : path_(path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) == 0)
            fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    }
    ~FifoReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    bool ok() const { return fd_ >= 0; }

    // What the pipe holds now (at most its buffer: tests write less).
    QByteArray take()
    {
        QByteArray bytes;
        char piece[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, piece, sizeof piece);
            if (got <= 0)
                break;
            bytes.append(piece, qsizetype(got));
        }
        return bytes;
    }

    // Whether the path is still a FIFO (not replaced by a regular file).
    bool still_fifo() const { return is_fifo(path_); }

    static bool is_fifo(const QString &path)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }
    static bool is_char_device(const QString &path)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
    }

private:
    QString path_;
    int fd_ = -1;
};
// Makes a null device (as /dev/null) at `path`; false where that is not allowed.
inline bool make_null_device(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}
#endif
