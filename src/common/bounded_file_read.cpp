/*
 * Checks a file twice around its opening, first by path and then through the open handle, before
 * reading it in one call. The first refusal ends the read, and refused() builds each such result
 * without bytes.
 */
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
    // QFileInfo follows links, so a dangling link counts as not existing and ends as Missing when
    // the open fails.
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
    if (file.size() > max_bytes)
        return refused(FileRefusal::TooLargeOnOpen, file.size());
    // One byte past the limit tells a file that grew after the size check.
    QByteArray bytes = file.read(max_bytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(FileRefusal::ReadFailed, 0, file.errorString());
    // With a limit of 100, up to 101 bytes are asked for; getting 101 means the file is too large.
    if (bytes.size() > max_bytes)
        return refused(FileRefusal::TooLargeOnOpen, bytes.size());
    // Taken before the return, because bytes is moved from there before the later fields are set.
    const qint64 size_bytes = bytes.size();
    return {std::move(bytes), FileRefusal::ReadFailed, size_bytes, QString()};
}

} // namespace tavorin
