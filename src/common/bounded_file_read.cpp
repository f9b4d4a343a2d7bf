#include "common/bounded_file_read.h"

#include <QFile>
#include <QFileInfo>

namespace tavorin {
namespace {

BoundedFileRead refused(FileRefusal refusal, qint64 size_bytes = 0, const QString &reason = {})
{
    return {std::nullopt, refusal, size_bytes, reason};
}

} // namespace

BoundedFileRead read_bounded_file(const QString &path, qint64 max_bytes)
{
    const QFileInfo info(path);
    const bool exists = info.exists();
    if (exists) {
        if (info.isDir())
            return refused(FileRefusal::Folder);
        if (!info.isFile())
            return refused(FileRefusal::NotRegular);
        if (info.size() > max_bytes)
            return refused(FileRefusal::TooLarge, info.size());
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(exists ? FileRefusal::OpenFailed : FileRefusal::Missing, 0,
                       file.errorString());
    if (file.isSequential())
        return refused(FileRefusal::NotRegularOnOpen);
    const qint64 size_at_open = file.size();
    if (size_at_open > max_bytes)
        return refused(FileRefusal::TooLargeOnOpen, size_at_open);
    // The buffer is the file's size and one byte more (a 256-byte dump under a 64 MiB limit takes
    // no 64 MiB); a byte past the size tells a file that grew after the check, or one whose size
    // says nothing (procfs), and the rest is read up to one byte past the limit.
    QByteArray bytes = file.read(size_at_open + 1);
    if (file.error() == QFileDevice::NoError && bytes.size() > size_at_open)
        bytes += file.read(max_bytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return refused(FileRefusal::ReadFailed, 0, file.errorString());
    if (bytes.size() > max_bytes)
        return refused(FileRefusal::TooLargeOnOpen, bytes.size());
    const qint64 size_bytes = bytes.size();
    return {std::move(bytes), FileRefusal::ReadFailed, size_bytes, QString()};
}

} // namespace tavorin
