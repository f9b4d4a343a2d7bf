#include "tool/dump_input.h"

#include <QFile>
#include <QFileInfo>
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
    const QFileInfo info(path);
    if (!info.exists())
        return InputError{QStringLiteral("Dosya bulunamadı: ") + path};
    if (info.isDir())
        return InputError{QStringLiteral("Bir klasör, döküm dosyası değil: ") + path};
    if (!info.isFile())
        return InputError{QStringLiteral("Normal bir dosya değil (aygıt, FIFO ya da soket): ") +
                          path};
    if (info.size() > MAX_DUMP_BYTES)
        return InputError{too_large(path)};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return InputError{QStringLiteral("Dosya açılamadı: ") + path + QStringLiteral(": ") +
                          file.errorString()};
    // One byte more than allowed tells a file that grew after the size check.
    QByteArray bytes = file.read(MAX_DUMP_BYTES + 1);
    if (file.error() != QFileDevice::NoError)
        return InputError{QStringLiteral("Dosya okunamadı: ") + path + QStringLiteral(": ") +
                          file.errorString()};
    if (bytes.size() > MAX_DUMP_BYTES)
        return InputError{too_large(path)};
    return bytes;
}

DumpInput read_dump_stream(std::FILE *stream)
{
    QByteArray bytes;
    constexpr qsizetype CHUNK_BYTES = 64 * 1024;
    for (;;) {
        const qsizetype used = bytes.size();
        bytes.resize(used + CHUNK_BYTES);
        const size_t got = std::fread(bytes.data() + used, 1, CHUNK_BYTES, stream);
        bytes.resize(used + static_cast<qsizetype>(got));
        if (bytes.size() > MAX_DUMP_BYTES)
            return InputError{too_large(QStringLiteral("Standart girdi"))};
        if (got < static_cast<size_t>(CHUNK_BYTES)) {
            if (std::ferror(stream))
                return InputError{QStringLiteral("Standart girdi okunamadı: ") +
                                  QString::fromLocal8Bit(std::strerror(errno))};
            return bytes;
        }
    }
}

} // namespace tavorin::tool
