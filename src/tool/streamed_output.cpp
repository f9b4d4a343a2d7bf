#include "tool/streamed_output.h"

#include <QSaveFile>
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file_error(path, file.errorString());
    const bool written = produce([&file](std::string_view piece) {
        const qint64 size = static_cast<qint64>(piece.size());
        return file.write(piece.data(), size) == size;
    });
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return file_error(path, reason);
    }
    if (!file.commit())
        return file_error(path, file.errorString());
    return std::nullopt;
}

} // namespace tavorin::tool
