#pragma once

#include "flight/dump_format.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin {

// A dump file's bytes, or the one log line (">>> HATA: ...") that says why they cannot be had.
struct DumpFileRead {
    std::optional<QByteArray> bytes;
    QString error_line;
};

// Reads a dump file whole. Refuses, before opening, what is not a regular file (a folder, a
// FIFO or a device node, which could block the open or never end) and files above `max_bytes`.
DumpFileRead read_dump_file(const QString &path, qint64 max_bytes = MAX_DUMP_FILE_BYTES);

} // namespace tavorin
