#include "common/settings_map.h"

#include "common/whole_file_writer.h"

#include <QFile>
#include <QStringDecoder>

namespace tavorin {
namespace {

// What this program writes is ASCII and what editors write is mostly UTF-8, so valid UTF-8 is
// taken as it is. Other bytes come from an editor saving in the system's 8-bit encoding (a
// Windows ANSI code page such as 1254 or 1252). Where the system's encoding is UTF-8 itself, as
// on Linux, it cannot decode them; Latin-1, which maps every byte (and agrees with 1252 on all
// letters but a few), stands in.
QByteArray as_utf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8.decode(bytes); // errors are known once converted
    if (!utf8.hasError())
        return bytes;
    QStringDecoder system(QStringConverter::System);
    const QString system_text = system.decode(bytes);
    return system.hasError() ? QString::fromLatin1(bytes).toUtf8() : system_text.toUtf8();
}

} // namespace

SettingsRead read_settings(const QString &path, const SettingsMap &defaults)
{
    SettingsRead result{defaults, SettingsFileState::absent, {}};
    QFile file(path);
    if (!file.exists())
        return result;
    result.state = SettingsFileState::unusable;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;
    result.file_bytes = bytes;

    const QByteArray text = as_utf8(bytes);
    const SettingsMap loaded = SettingsMap::parse(text.constData(), text.constData() + text.size(),
                                                  nullptr, /*allow_exceptions=*/false);
    if (loaded.is_discarded()) {
        result.state = SettingsFileState::unparsable;
        return result;
    }
    if (!loaded.is_object())
        return result; // arrays, numbers, texts

    for (auto member = loaded.begin(); member != loaded.end(); ++member)
        result.settings[member.key()] = member.value();
    result.state = SettingsFileState::loaded;
    return result;
}

SettingsMap load_settings(const QString &path, const SettingsMap &defaults)
{
    return read_settings(path, defaults).settings;
}

std::string settings_to_text(const SettingsMap &settings)
{
    return settings.dump(2, ' ', /*ensure_ascii=*/true,
                         nlohmann::ordered_json::error_handler_t::replace);
}

bool save_settings(const QString &path, const SettingsMap &settings)
{
    const std::string text = settings_to_text(settings);
    return !write_whole_file(path, QByteArrayView(text.data(), qsizetype(text.size())));
}

QString setting_text(const SettingsMap &settings, const char *key, const QString &fallback)
{
    const auto found = settings.find(key);
    if (found == settings.end() || !found->is_string())
        return fallback;
    return QString::fromStdString(found->get<std::string>());
}

double setting_number(const SettingsMap &settings, const char *key, double fallback)
{
    const auto found = settings.find(key);
    if (found == settings.end() || !found->is_number())
        return fallback;
    return found->get<double>();
}

} // namespace tavorin
