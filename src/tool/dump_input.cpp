/*
 * Loads a dump from a file or a stream into memory, or gives one Turkish line saying why not.
 * Files go through read_bounded_file, whose refusals are translated here; streams are read in
 * chunks, as their length is not known beforehand.
 */
#include "tool/dump_input.h"

#include "common/bounded_file_read.h"

#include <cerrno>
#include <cstring>

namespace tavorin::tool {
namespace {

QString too_large(const QString &what)
{
    return what + QStringLiteral(" 64 MiB'den büyük; döküm olamaz");
}

} // namespace

DumpInput read_dump_file(const QString &path)
{
    BoundedFileRead read = read_bounded_file(path, MAX_DUMP_BYTES);
    if (read.bytes)
        return std::move(*read.bytes);
    // A refusal found before opening and its "OnOpen" twin share one message. ReadFailed leaves
    // the switch for the last return.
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
    case FileRefusal::ReadFailed: break;
    }
    return InputError{QStringLiteral("Dosya okunamadı: ") + path + QStringLiteral(": ") +
                      read.system_reason};
}

DumpInput read_dump_stream(std::FILE *stream)
{
    QByteArray bytes;
    constexpr qsizetype CHUNK_BYTES = 64 * 1024;
    for (;;) {
        const qsizetype used = bytes.size();
        // Grows by a whole chunk for fread to fill, then shrinks to what arrived: 256 bytes of
        // input leave 65536 and then 256.
        bytes.resize(used + CHUNK_BYTES);
        const size_t got = std::fread(bytes.data() + used, 1, CHUNK_BYTES, stream);
        bytes.resize(used + static_cast<qsizetype>(got));
        // Tested after each chunk, so the buffer exceeds the limit by at most one chunk; exactly
        // 64 MiB still passes.
        if (bytes.size() > MAX_DUMP_BYTES)
            return InputError{too_large(QStringLiteral("Standart girdi"))};
        // A short count means end of input or an error, and ferror tells which. Input of exactly
        // 65536 bytes takes a second read, which returns 0.
        if (got < static_cast<size_t>(CHUNK_BYTES)) {
            if (std::ferror(stream))
                return InputError{QStringLiteral("Standart girdi okunamadı: ") +
                                  QString::fromLocal8Bit(std::strerror(errno))};
            return bytes;
        }
    }
}

} // namespace tavorin::tool
