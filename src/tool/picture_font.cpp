#include "tool/picture_font.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace tavorin::tool {

QString picture_font_dir(const QString &application_dir)
{
    const QString file = QLatin1String(PICTURE_FONT_FILE);
    QStringList candidates{
        application_dir + QStringLiteral("/fonts"),
        application_dir + QStringLiteral("/../share/tavorin-flight-console/fonts"),
        application_dir + QStringLiteral("/../../share/tavorin-flight-console/fonts"),
    };
#ifdef Q_OS_LINUX
    // The Debian package has no copy: it depends on fonts-liberation2.
    candidates.append(QStringLiteral("/usr/share/fonts/truetype/liberation2"));
#endif
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate + QLatin1Char('/') + file))
            return QDir::cleanPath(candidate);
    }
    return QDir::cleanPath(candidates.front());
}

std::variant<QFont, QString> load_picture_font(const QString &font_dir)
{
    const QString path = QDir(font_dir).filePath(QLatin1String(PICTURE_FONT_FILE));
    if (!QFileInfo::exists(path))
        return QStringLiteral("Resim yazı tipi bulunamadı: ") + QDir::toNativeSeparators(path);
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return QStringLiteral("Resim yazı tipi yüklenemedi: ") + QDir::toNativeSeparators(path);
    QFont font(families.front());
    font.setPixelSize(15);
    // Unhinted outlines: hinting follows each platform's own settings (fontconfig's on Linux),
    // and would move the letters' pixels from one platform to the other.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace tavorin::tool
