/*
 * Reads a whole dump into memory, from a named file or an open stream, and returns either its
 * bytes or an InputError holding a Turkish message. Both ways keep to MAX_DUMP_FILE_BYTES and word
 * an excess alike. The contents are not examined here.
 */
#include "tool/dump_input.h"

#include "common/bounded_file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavorin::tool {
namespace {

QString too_large(const QString &what)
{
    // The size is spelled out in the text, so it has to be changed together with
    // MAX_DUMP_FILE_BYTES.
    return what + QStringLiteral(" 64 MiB'den büyük; döküm olamaz");
}

} // namespace

DumpInput read_dump_file(const QString &path)
{
    BoundedFileRead read = read_bounded_file(path, MAX_DUMP_FILE_BYTES);
    if (read.bytes)
        return std::move(*read.bytes);
    switch (read.refusal) {
    case FileRefusal::Missing: return InputError{QStringLiteral("Dosya bulunamadı: ") + path};
    case FileRefusal::Folder:
        return InputError{QStringLiteral("Bir klasör, döküm dosyası değil: ") + path};
    case FileRefusal::NotRegular:
    case FileRefusal::NotRegularOnOpen:
        return InputError{QStringLiteral("Normal bir dosya değil (aygıt, FIFO ya da soket): ") +
                          path};
    case FileRefusal::TooLarge:
    case FileRefusal::TooLargeOnOpen: return InputError{too_large(path)};
    case FileRefusal::OpenFailed:
        return InputError{QStringLiteral("Dosya açılamadı: ") + path + QStringLiteral(": ") +
                          read.system_reason};
    // Leaves the switch for the return below, which also gives the function a result for a value
    // no case names.
    case FileRefusal::ReadFailed: break;
    }
    return InputError{QStringLiteral("Dosya okunamadı: ") + path + QStringLiteral(": ") +
                      read.system_reason};
}

DumpInput read_dump_stream(std::FILE *stream)
{
    // Each read asks for as much again as is held (at least 64 KiB), so a long input takes a few
    // large reads; it never asks past one byte over the limit, which tells an input too long.
    constexpr qsizetype FIRST_READ_BYTES = 64 * 1024;
    QByteArray bytes;
    for (;;) {
        const qsizetype used = bytes.size();
        // Full reads double what is held: 64 KiB, then 64 more, then 128. With exactly the limit
        // held, one byte is asked for. The size check below keeps this at one or more.
        const qsizetype wanted =
            std::min(std::max(FIRST_READ_BYTES, used), MAX_DUMP_FILE_BYTES + 1 - used);
        bytes.resize(used + wanted);
        const size_t got = std::fread(bytes.data() + used, 1, static_cast<size_t>(wanted), stream);
        // Drops the part of the buffer that fread did not fill.
        bytes.resize(used + static_cast<qsizetype>(got));
        if (bytes.size() > MAX_DUMP_FILE_BYTES)
            return InputError{too_large(QStringLiteral("Standart girdi"))};
        // A short count means end of input or an error, and ferror tells which. An input of
        // exactly 64 KiB ends on a second read of 0 bytes; an empty one gives empty bytes, not an
        // error.
        if (got < static_cast<size_t>(wanted)) {
            if (std::ferror(stream))
                return InputError{QStringLiteral("Standart girdi okunamadı: ") +
                                  QString::fromLocal8Bit(std::strerror(errno))};
            return bytes;
        }
    }
}

} // namespace tavorin::tool
