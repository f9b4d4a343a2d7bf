/*
 * Passes a producer's text piece by piece to standard output or to a file, so the whole text need
 * not be held here. A sink that returns false asks the producer to stop, and the producer's own
 * result then decides between commit and cancel.
 */
#include "tool/streamed_output.h"

#include "common/whole_file_writer.h"

#include <cstdio>

namespace tavorin::tool {
namespace {

QString file_error(const QString &path, const QString &reason)
{
    return QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(": ") + reason;
}

} // namespace

std::optional<QString> write_streamed_output(const QString &path, const PieceProducer &produce)
{
    if (path == QLatin1String("-")) {
        const bool written = produce([](std::string_view piece) {
            return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        });
        if (!written || std::fflush(stdout) != 0)
            return QStringLiteral("Standart çıktıya yazılamadı");
        return std::nullopt;
    }
    // A device or FIFO at the path is written to, never replaced by a regular file.
    WholeFileWriter file(path);
    if (const std::optional<QString> error = file.open())
        return file_error(path, *error);
    // Carries the reason out of the sink, which can itself only return a bool.
    std::optional<QString> write_error;
    const bool written = produce([&file, &write_error](std::string_view piece) {
        write_error = file.write(QByteArrayView(piece.data(), qsizetype(piece.size())));
        return !write_error;
    });
    if (!written) {
        file.cancel();
        // A producer may also return false without a failed write; the fallback text covers that
        // case.
        return file_error(path, write_error.value_or(QStringLiteral("yazma durduruldu")));
    }
    if (const std::optional<QString> error = file.commit())
        return file_error(path, *error);
    return std::nullopt;
}

} // namespace tavorin::tool
