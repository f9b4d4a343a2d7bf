#pragma once

#include "common/whole_file_writer.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavorin::tool {

// Where a subcommand's output goes: standard output for "-", else a file written whole through
// a temporary that replaces it only at the end, so a failure never leaves a partial file (and
// leaves an earlier file as it was). Errors are one Turkish line.
class ToolOutput {
public:
    explicit ToolOutput(const QString &path);

    // Makes sure the output can be written before any work is done: the temporary beside the
    // file is created. Nothing to do for standard output.
    std::optional<QString> open();
    // Writes `bytes` whole and puts them in place (opens first if open() was not called).
    // Dropped when the object goes without it.
    std::optional<QString> write_all(const QByteArray &bytes);

private:
    std::optional<QString> failure(const QString &reason) const;

    const QString path_;
    const bool standard_output_;
    WholeFileWriter file_;
};

// ToolOutput(path).write_all(bytes).
std::optional<QString> write_output(const QString &path, const QByteArray &bytes);

} // namespace tavorin::tool
