#include "common/settings_file_lock.h"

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
    : lock_(settings_lock_path(settings_path), LOCK_WAIT_MS)
{
}

} // namespace tavorin
