#include "session/port_permission_hint.h"

#include "common/text_format.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <vector>

namespace tavorin {

std::optional<QString> owning_group_name(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    long buffer_size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(buffer_size > 0 ? static_cast<std::size_t>(buffer_size) : 16384);
    struct group entry {};
    struct group *found = nullptr;
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->gr_name)
        return std::nullopt;
    return QString::fromLocal8Bit(found->gr_name);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

std::optional<QString> port_permission_hint(const QString &tool_line, const QString &port)
{
#ifdef Q_OS_LINUX
    // Only a refusal to open the port itself: avrdude names the port or its ser_open() there
    // (a dump file it may not write also ends in "Permission denied").
    if (!tool_line.contains(QStringLiteral("Permission denied")) ||
        !(tool_line.contains(port) || tool_line.contains(QStringLiteral("ser_open"))))
        return std::nullopt;
    const std::optional<QString> group = owning_group_name(port);
    // Joining root's group is no advice; the usual owner of serial ports is dialout.
    if (group && *group != QStringLiteral("root"))
        return format_text("İpucu: Porta erişim izniniz yok. {} aygıtının grubu olan '{}' "
                           "grubuna üye olun (sudo usermod -aG {} $USER), sonra oturumu kapatıp "
                           "yeniden açın.",
                           port, *group, *group);
    return format_text("İpucu: Porta erişim izniniz yok. {} aygıtının sahibi olan gruba "
                       "(genellikle 'dialout') üye olun, sonra oturumu kapatıp yeniden açın.",
                       port);
#else
    Q_UNUSED(tool_line);
    Q_UNUSED(port);
    return std::nullopt;
#endif
}

} // namespace tavorin
