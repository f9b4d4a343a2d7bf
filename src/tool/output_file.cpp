/*
 * Writes one finished byte array to standard output or to a file, giving nullopt on success and a
 * message otherwise. For a file the order is open, write, commit, and a failed write cancels
 * before it reports.
 */
#include "tool/output_file.h"

#include <cstdio>

namespace tavorin::tool {

ToolOutput::ToolOutput(const QString &path)
    : path_(path), standard_output_(path == QLatin1String("-")), file_(path)
{
}

std::optional<QString> ToolOutput::failure(const QString &reason) const
{
    return QStringLiteral("Dosya yazılamadı: ") + path_ + QStringLiteral(": ") + reason;
}

std::optional<QString> ToolOutput::open()
{
    // A repeated call does nothing, which lets write_all call this whether or not its caller did.
    if (standard_output_ || file_.is_open())
        return std::nullopt;
    if (const std::optional<QString> error = file_.open())
        return failure(*error);
    return std::nullopt;
}

std::optional<QString> ToolOutput::write_all(const QByteArray &bytes)
{
    if (standard_output_) {
        const size_t size = static_cast<size_t>(bytes.size());
        // fwrite may only fill stdio's buffer, so the flush is what brings a late error such as a
        // full disk to light.
        if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0)
            return QStringLiteral("Standart çıktıya yazılamadı");
        return std::nullopt;
    }
    if (const std::optional<QString> error = open())
        return error;
    if (const std::optional<QString> error = file_.write(bytes)) {
        file_.cancel();
        return failure(*error);
    }
    if (const std::optional<QString> error = file_.commit())
        return failure(*error);
    return std::nullopt;
}

std::optional<QString> write_output(const QString &path, const QByteArray &bytes)
{
    return ToolOutput(path).write_all(bytes);
}

} // namespace tavorin::tool
