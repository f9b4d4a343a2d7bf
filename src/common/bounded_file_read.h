#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin {

// Why a bounded read gave no bytes; each caller words it for its own screen or console.
enum class FileRefusal {
    Missing,          // nothing at the path; the failed open's reason is in `system_reason`
    Folder,           // a folder, seen before opening
    NotRegular,       // a FIFO, device node or socket, seen before opening (its open could block)
    TooLarge,         // above the limit, seen before opening; its size is in `size_bytes`
    OpenFailed,       // the open failed; `system_reason`
    NotRegularOnOpen, // the open file is not regular: the path was replaced meanwhile
    TooLargeOnOpen,   // the open file is above the limit: it grew meanwhile
    ReadFailed,       // the read failed; `system_reason`
};

struct BoundedFileRead {
    std::optional<QByteArray> bytes;
    FileRefusal refusal = FileRefusal::ReadFailed; // meaningful only without bytes
    qint64 size_bytes = 0;
    QString system_reason;
};

// Reads a regular file (or a link to one) of at most `max_bytes` whole. What is not a regular
// file is refused before it is opened, so the call never blocks on a FIFO or a device; the open
// file is checked again, since the path may have been replaced meanwhile.
BoundedFileRead read_bounded_file(const QString &path, qint64 max_bytes);

} // namespace tavorin
