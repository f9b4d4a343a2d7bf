#pragma once

#include <QString>

#include <optional>

namespace tavorin {

// On Linux, the log line that tells a user how to get access to `port` when `tool_line` (one
// line of avrdude's output) says the port could not be opened for want of permission (it names
// the port or ser_open() and ends in the system's "Permission denied"); none
// otherwise, and always none on other systems.
std::optional<QString> port_permission_hint(const QString &tool_line, const QString &port);

// The name of the group that owns the file at `path`, or none (no such file, no such group, or
// not a POSIX system).
std::optional<QString> owning_group_name(const QString &path);

} // namespace tavorin
