/*
 * Sorts SQLite result codes into damage, lock contention and the rest, and words them for the
 * user. Each function first cuts the code down to its low byte, so extended codes are treated like
 * their primary one.
 */
#include "logbook/sqlite_failure.h"

namespace tavorin {

bool sqlite_code_means_damage(int code)
{
    // An extended code carries its primary code in the low 8 bits: 267 & 0xFF is 11,
    // SQLITE_CODE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_CODE_CORRUPT || primary == SQLITE_CODE_NOTADB;
}

bool sqlite_code_means_busy(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_CODE_BUSY || primary == SQLITE_CODE_LOCKED;
}

QString sqlite_failure_text(int code, const QString &sqlite_text)
{
    QString phrase;
    switch (code & 0xFF) {
    case SQLITE_CODE_PERM: phrase = QStringLiteral("dosyaya erişim izni yok"); break;
    case SQLITE_CODE_BUSY:
    case SQLITE_CODE_LOCKED:
        phrase = QStringLiteral("defteri şu an başka bir konsol kullanıyor");
        break;
    case SQLITE_CODE_NOMEM: phrase = QStringLiteral("bellek yetmedi"); break;
    case SQLITE_CODE_READONLY: phrase = QStringLiteral("defter dosyası yazılamıyor"); break;
    case SQLITE_CODE_IOERR:
        phrase = QStringLiteral("dosya okunurken ya da yazılırken disk hatası oldu");
        break;
    case SQLITE_CODE_CORRUPT: phrase = QStringLiteral("defter dosyası bozuk"); break;
    case SQLITE_CODE_FULL: phrase = QStringLiteral("disk dolu"); break;
    case SQLITE_CODE_CANTOPEN: phrase = QStringLiteral("defter dosyası açılamadı"); break;
    case SQLITE_CODE_NOTADB: phrase = QStringLiteral("dosya bir veritabanı değil"); break;
    default: phrase = QStringLiteral("veritabanı komutu yürütülemedi"); break;
    }
    // Blank text from SQLite leaves the phrase alone, without a dangling colon.
    const QString detail = sqlite_text.trimmed();
    return detail.isEmpty() ? phrase : phrase + QStringLiteral(": ") + detail;
}

} // namespace tavorin
