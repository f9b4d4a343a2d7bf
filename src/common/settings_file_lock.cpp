#include "common/settings_file_lock.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace tavorin {
namespace {

// A load or save holds the lock for milliseconds, but a save's sync to a busy disk can take
// seconds, and a save that stopped waiting would undo that save's change. A holder slower than
// this is stuck.
constexpr int LOCK_WAIT_MS = 10000;

} // namespace

QString settings_lock_path(const QString &settings_path)
{
    return settings_path + QStringLiteral(".lock");
}

SettingsFileLock::SettingsFileLock(const QString &settings_path)
{
    const QString path = settings_lock_path(settings_path);
    // QLockFile reads a lock it finds: a FIFO in its place would block that read.
    const QFileInfo found(path);
    if (found.exists() && !found.isFile())
        return;
    auto lock = std::make_unique<QLockFile>(path);
    // Asked again every millisecond, not by QLockFile's own waits (from 100 ms, doubling): a
    // holder's load or save is over in a few, and a console that saves again at once would
    // otherwise find it taken at each of those rarer looks.
    QElapsedTimer waited;
    waited.start();
    while (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError || waited.elapsed() >= LOCK_WAIT_MS)
            return;
        QThread::msleep(1);
    }
    lock_ = std::move(lock);
}

SettingsFileLock::~SettingsFileLock() = default;

} // namespace tavorin
