#pragma once

#include "common/exclusive_file_lock.h"

#include <QString>

namespace tavorin {

// While it lives, other programs that take it for the same settings file wait: two consoles
// saving at once then never read the file between the other's read and its save, which would
// undo the other's change, and a program loading the file never holds it open while another
// replaces it, which on Windows fails the save. A holder is waited for up to 10 s, as long as a
// save's sync to a busy disk may take. Best effort: a lock that cannot be had (a folder this user
// cannot write, a holder stuck past the wait, something not a regular file in the lock's place)
// leaves the caller to go on without it. A program that dies holding it lets go at once.
class SettingsFileLock {
public:
    explicit SettingsFileLock(const QString &settings_path);

    bool held() const { return lock_.held(); }

private:
    ExclusiveFileLock lock_;
};

QString settings_lock_path(const QString &settings_path);

} // namespace tavorin
