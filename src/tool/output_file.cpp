#include "tool/output_file.h"

#include <QSaveFile>
#include <cstdio>

namespace tavorin::tool {

std::optional<QString> write_output(const QString &path, const QByteArray &bytes)
{
    if (path == QLatin1String("-")) {
        const size_t size = static_cast<size_t>(bytes.size());
        if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0)
            return QStringLiteral("Standart çıktıya yazılamadı");
        return std::nullopt;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(": ") +
               file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(": ") + reason;
    }
    if (!file.commit())
        return QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(": ") +
               file.errorString();
    return std::nullopt;
}

} // namespace tavorin::tool
