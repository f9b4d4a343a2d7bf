#pragma once

#include <QString>

#include <optional>

namespace tavorin {

// Why no file can be created in `folder`, or none when one can. Tried by creating (and removing)
// a small file there, so a read-only file system, permission bits, a full disk of inodes and a
// missing folder all count, also for root, whom permission bits do not stop.
std::optional<QString> folder_write_error(const QString &folder);

} // namespace tavorin
