/*
 * Loads settings and, when the file does not parse, copies the bytes already read to a sibling
 * file before returning the settings with a notice. Reading happens under the settings lock, and
 * the copy is made from memory, so the file is not opened a second time.
 */
#include "common/broken_settings.h"

#include "common/settings_file_lock.h"
#include "common/text_format.h"
#include "common/whole_file_writer.h"

#include <QDir>

namespace tavorin {

QString broken_settings_copy_path(const QString &path)
{
    return path + QStringLiteral(".bad");
}

bool keep_broken_settings_copy(const QString &path, const QByteArray &bytes)
{
    // The writer's result converts to true on failure, hence the negation.
    return !write_whole_file(broken_settings_copy_path(path), bytes, SpecialFileAtPath::Replaced);
}

SettingsLoad load_settings_keeping_broken(const QString &path, const SettingsMap &defaults)
{
    // Not read while another console saves: on Windows a file open for reading makes the replace
    // of a save fail ("Access denied").
    SettingsRead read = [&] {
        // Held only until the lambda returns, so the lock is gone before the copy is written.
        const SettingsFileLock lock(path);
        return read_settings(path, defaults);
    }();
    SettingsLoad result{std::move(read.settings), QString()};
    // Every other state returns here with an empty notice.
    if (read.state != SettingsFileState::unparsable)
        return result;

    const QString copy = broken_settings_copy_path(path);
    const QString shown_path = QDir::toNativeSeparators(path);
    const QString shown_copy = QDir::toNativeSeparators(copy);
    const bool kept = keep_broken_settings_copy(path, read.file_bytes);
    result.notice =
        kept ? format_text(">>> UYARI: Ayar dosyası {} çözümlenemedi; {} olarak saklandı, "
                           "varsayılan ayarlar kullanılıyor.",
                           shown_path, shown_copy)
             : format_text(">>> UYARI: Ayar dosyası {} çözümlenemedi ve {} olarak saklanamadı; "
                           "varsayılan ayarlar kullanılıyor.",
                           shown_path, shown_copy);
    return result;
}

} // namespace tavorin
