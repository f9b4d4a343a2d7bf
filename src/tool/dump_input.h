#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <variant>

namespace tavorin::tool {

// Far above any dump (the EEPROM holds 256 bytes); larger inputs are refused unread.
inline constexpr qint64 MAX_DUMP_BYTES = qint64(64) * 1024 * 1024;

struct InputError {
    QString message; // one Turkish line
};
using DumpInput = std::variant<QByteArray, InputError>;

// The bytes of `path`. Only a regular file (or a link to one) of at most MAX_DUMP_BYTES is
// read; a folder, a device node, a FIFO or a socket is refused before it is opened, so the
// call never blocks on one.
DumpInput read_dump_file(const QString &path);

// At most MAX_DUMP_BYTES from `stream` up to its end; more is refused.
DumpInput read_dump_stream(std::FILE *stream);

} // namespace tavorin::tool
