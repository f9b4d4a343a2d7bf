#include "common/settings_map.h"

#include <QFile>
#include <QSaveFile>

namespace tavorin {

SettingsMap load_settings(const QString &path, const SettingsMap &defaults)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return defaults;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return defaults;

    const SettingsMap loaded = SettingsMap::parse(
        bytes.constData(), bytes.constData() + bytes.size(), nullptr, /*allow_exceptions=*/false);
    if (!loaded.is_object())
        return defaults; // covers parse failures (discarded value) and arrays, numbers, texts

    SettingsMap merged = defaults;
    for (auto member = loaded.begin(); member != loaded.end(); ++member)
        merged[member.key()] = member.value();
    return merged;
}

std::string settings_to_text(const SettingsMap &settings)
{
    return settings.dump(2, ' ', /*ensure_ascii=*/true,
                         nlohmann::ordered_json::error_handler_t::replace);
}

bool save_settings(const QString &path, const SettingsMap &settings)
{
    const std::string text = settings_to_text(settings);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
