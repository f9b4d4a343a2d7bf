#pragma once

#include <QString>

namespace tavorin {

// The folder the program's own resource files resolve against: the executable's folder in the
// build tree, or <prefix>/share/tavorin-flight-console beside <prefix>/bin when installed.
QString resource_base_dir();

// resource_base_dir() joined with a relative name; existence is not checked.
QString resource_path(const QString &relative_name);

} // namespace tavorin
