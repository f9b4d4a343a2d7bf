#include "common/settings_file_lock.h"

#include <QFileInfo>
#include <QLockFile>

namespace tavorin {
namespace {

// A save holds the lock for milliseconds; a holder this slow is stuck on its disk.
constexpr int LOCK_WAIT_MS = 2000;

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
    lock_ = std::make_unique<QLockFile>(path);
    if (!lock_->tryLock(LOCK_WAIT_MS))
        lock_.reset();
}

SettingsFileLock::~SettingsFileLock() = default;

} // namespace tavorin
