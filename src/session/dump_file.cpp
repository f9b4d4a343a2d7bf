/*
 * Turns the outcome of one bounded read into either the file's bytes or a single Turkish log line,
 * so a caller finds exactly one of the two filled.
 */
#include "session/dump_file.h"

#include "common/bounded_file_read.h"
#include "common/text_format.h"

namespace tavorin {
namespace {

DumpFileRead refused(const QString &reason)
{
    return {std::nullopt, QStringLiteral(">>> HATA: ") + reason};
}

} // namespace

DumpFileRead read_dump_file(const QString &path, qint64 max_bytes)
{
    BoundedFileRead read = read_bounded_file(path, max_bytes);
    // Presence decides, not length: an empty array that is present still counts as a successful
    // read.
    if (read.bytes)
        return {std::move(read.bytes), QString()};
    switch (read.refusal) {
    case FileRefusal::Folder:
        return refused(format_text("Seçilen yol bir klasör, dosya değil: {}", path));
    case FileRefusal::NotRegular:
        return refused(
            format_text("Seçilen yol normal bir dosya değil (aygıt ya da FIFO): {}", path));
    case FileRefusal::TooLarge:
        return refused(format_text("Dosya çok büyük ({} bayt; en fazla {} bayt): {}",
                                   read.size_bytes, max_bytes, path));
    // Refusals met only on opening share one text, which gives no size.
    case FileRefusal::NotRegularOnOpen:
    case FileRefusal::TooLargeOnOpen:
        return refused(format_text("Dosya çok büyük ya da normal bir dosya değil: {}", path));
    // These cases leave the switch so that they share the return below it.
    case FileRefusal::Missing:
    case FileRefusal::OpenFailed:
    case FileRefusal::ReadFailed: break;
    }
    // The system's own reason, which names what went wrong.
    return refused(read.system_reason);
}

} // namespace tavorin
