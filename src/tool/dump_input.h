#pragma once

#include "flight/dump_format.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <variant>

namespace tavorin::tool {

struct InputError {
    QString message; // one Turkish line
};
using DumpInput = std::variant<QByteArray, InputError>;

// The bytes of `path`. Only a regular file (or a link to one) of at most MAX_DUMP_FILE_BYTES is
// read; a folder, a device node, a FIFO or a socket is refused before it is opened, so the
// call never blocks on one.
DumpInput read_dump_file(const QString &path);

// At most MAX_DUMP_FILE_BYTES from `stream` up to its end; more is refused.
DumpInput read_dump_stream(std::FILE *stream);

} // namespace tavorin::tool
