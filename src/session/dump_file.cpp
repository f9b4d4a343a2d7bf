#include "session/dump_file.h"

#include "common/text_format.h"

#include <QFile>
#include <QFileInfo>

namespace tavorin {
namespace {

DumpFileRead refused(const QString &reason)
{
    return {std::nullopt, QStringLiteral(">>> HATA: ") + reason};
}

} // namespace

DumpFileRead read_dump_file(const QString &path, qint64 max_bytes)
{
    // A missing path is left to the open below, whose message names the system's reason.
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir())
            return refused(format_text("Seçilen yol bir klasör, dosya değil: {}", path));
        if (!info.isFile())
            return refused(
                format_text("Seçilen yol normal bir dosya değil (aygıt ya da FIFO): {}", path));
        if (info.size() > max_bytes)
            return refused(format_text("Dosya çok büyük ({} bayt; en fazla {} bayt): {}",
                                       info.size(), max_bytes, path));
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    // Checked again on the open file: the path may have been replaced since.
    if (file.isSequential() || file.size() > max_bytes)
        return refused(format_text("Dosya çok büyük ya da normal bir dosya değil: {}", path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    return {std::move(bytes), QString()};
}

} // namespace tavorin
