#pragma once

// Folders into which tests inject real faults: a small tmpfs filled to ENOSPC or made
// read-only, or a folder of the program's made read-only where it is. Mounting needs root (CI
// runs as root); a test skips with the reason given when the fault cannot be made. Linux only.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavorin::test {

// A small tmpfs mounted on a folder that exists (a data folder before the program starts), as
// root; unmounted again at the end. Its files go with it.
class SmallDiskAt {
public:
    SmallDiskAt(const QString &path, qint64 size_bytes) : where_(QFile::encodeName(path))
    {
        const QByteArray options = "size=" + QByteArray::number(size_bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", where_.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mounted_)
            failure_ = QStringLiteral("a tmpfs cannot be mounted here (") +
                       QString::fromLocal8Bit(std::strerror(errno)) +
                       QStringLiteral("); run as root to inject the fault");
    }
    ~SmallDiskAt()
    {
        if (mounted_)
            ::umount2(where_.constData(), MNT_DETACH);
    }
    SmallDiskAt(const SmallDiskAt &) = delete;
    SmallDiskAt &operator=(const SmallDiskAt &) = delete;

    bool mounted() const { return mounted_; }
    const QString &failure() const { return failure_; }
    // Fills the disk with one file until it refuses; whether it did.
    bool fill() const
    {
        QFile filler(QFile::decodeName(where_) + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'F');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        return true;
    }

private:
    QByteArray where_;
    bool mounted_ = false;
    QString failure_;
};

// A folder of its own on a small tmpfs (1 MiB unless told), to fill or make read-only.
class FaultFolder {
public:
    explicit FaultFolder(qint64 size_bytes = 1024 * 1024) : disk_(root_.path(), size_bytes) {}
    ~FaultFolder()
    {
        // So that the temporary folder can be removed after a read-only run without a mount.
        ::chmod(QFile::encodeName(root_.path()).constData(), 0700);
    }
    FaultFolder(const FaultFolder &) = delete;
    FaultFolder &operator=(const FaultFolder &) = delete;

    QString path() const { return root_.path(); }
    QString file_path(const QString &name) const { return QDir(root_.path()).filePath(name); }
    bool mounted() const { return disk_.mounted(); }
    // Why no tmpfs could be mounted (empty when one was).
    QString mount_failure() const { return disk_.failure(); }

    // Fills the tmpfs with one file, ".filler", until the disk is full. Gives the failure, or
    // none.
    std::optional<QString> fill_to_enospc() const
    {
        if (!disk_.mounted())
            return disk_.failure();
        if (!disk_.fill())
            return QStringLiteral("the filler file cannot be made");
        return std::nullopt;
    }

    // Nothing may be created, written or removed in the folder afterwards: the tmpfs is
    // mounted again read-only, or without a mount (as a user) the folder loses its write bits.
    std::optional<QString> make_read_only() const
    {
        const QByteArray where = QFile::encodeName(root_.path());
        if (disk_.mounted()) {
            if (::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            return std::nullopt;
        }
        if (::geteuid() == 0)
            return disk_.failure(); // root writes into any folder whatever its bits
        if (::chmod(where.constData(), 0555) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }

private:
    QTemporaryDir root_;
    SmallDiskAt disk_;
};

// A folder that exists already (a data folder the program made) takes no file while the object
// lives: as root, whom permission bits do not stop, a read-only tmpfs is mounted over it (and
// hides what it holds); as a user it loses its write bits. Afterwards it is as it was.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path) : where_(QFile::encodeName(path))
    {
        if (::geteuid() == 0) {
            mounted_ = ::mount("tmpfs", where_.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
            if (!mounted_) {
                failure_ = QStringLiteral("running as root and no read-only tmpfs could be "
                                          "mounted (") +
                           QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(")");
                mount_refused_ = true;
            }
        } else {
            chmodded_ = true;
            if (::chmod(where_.constData(), 0500) != 0)
                failure_ = QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(where_.constData(), MNT_DETACH);
        else if (chmodded_)
            ::chmod(where_.constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Why the folder still takes files; none when it takes none.
    const std::optional<QString> &failure() const { return failure_; }
    // The failure is root's mount refused: the fault cannot be made here at all.
    bool mount_refused() const { return mount_refused_; }

private:
    QByteArray where_;
    bool mounted_ = false;
    bool chmodded_ = false;
    bool mount_refused_ = false;
    std::optional<QString> failure_;
};

} // namespace tavorin::test
