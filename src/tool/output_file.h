#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavorin::tool {

// Writes `bytes` whole to `path` through a temporary file that replaces it only at the end, so
// a failure never leaves a partial file (and leaves an earlier file as it was). "-" writes to
// standard output. The error is one Turkish line.
std::optional<QString> write_output(const QString &path, const QByteArray &bytes);

} // namespace tavorin::tool
