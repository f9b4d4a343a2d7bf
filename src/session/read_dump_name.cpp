#include "session/read_dump_name.h"

#include "common/text_format.h"
#include "flight/read_dump_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <system_error>

namespace tavorin {
namespace {

// More consoles than anyone runs at once, pressing in one second.
constexpr int MAX_DUMP_NUMBER = 99;

// Replaces whatever file is at `to`, atomically where the system can.
KeptDump rename_replacing(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(QFile(from).filesystemFileName(), QFile(to).filesystemFileName(),
                            error);
    if (!error)
        return {to, QString()};
    return {std::nullopt, QString::fromLocal8Bit(error.message().c_str())};
}

enum class NoReplace { Renamed, Taken, Failed };

// Renames in one step unless something is at `to`. (QFile::rename checks first and then falls
// back to copying over the name, which could replace a dump made in between.)
NoReplace rename_not_replacing(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(source.utf16()),
                    reinterpret_cast<const wchar_t *>(target.utf16()), 0))
        return NoReplace::Renamed;
    const DWORD code = GetLastError();
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? NoReplace::Taken
                                                                     : NoReplace::Failed;
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return NoReplace::Renamed;
    if (errno == EEXIST)
        return NoReplace::Taken;
    if (errno != EINVAL && errno != ENOSYS)
        return NoReplace::Failed;
#endif
    // A file system without that call: a second link to the file is made only where the name
    // is free.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return NoReplace::Renamed;
    }
    return errno == EEXIST ? NoReplace::Taken : NoReplace::Failed;
#endif
}

} // namespace

QString partial_dump_path(const QString &dump_path)
{
    static std::atomic<quint64> reads{0};
    return format_text("{}.{}-{}.part", dump_path, QCoreApplication::applicationPid(), ++reads);
}

KeptDump keep_read_dump(const QString &partial_path, const QString &dump_path, bool replace)
{
    if (replace)
        return rename_replacing(partial_path, dump_path);
    for (int number = 1; number <= MAX_DUMP_NUMBER; ++number) {
        const QString name = number == 1 ? dump_path : numbered_dump_path(dump_path, number);
        const NoReplace renamed = rename_not_replacing(partial_path, name);
        if (renamed == NoReplace::Renamed)
            return {name, QString()};
        // Something other than a dump at the name (a folder, a FIFO), or a system that cannot
        // tell: the name is taken as it always was, or the system says why not.
        if (renamed == NoReplace::Failed || !QFileInfo(name).isFile())
            return rename_replacing(partial_path, name);
    }
    return {std::nullopt, format_text("{} ve _2 … _{} numaralı adları başka dökümler tutuyor",
                                      QDir::toNativeSeparators(dump_path), MAX_DUMP_NUMBER)};
}

} // namespace tavorin
