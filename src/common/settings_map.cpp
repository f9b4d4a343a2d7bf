#include "common/settings_map.h"

#include "common/bounded_file_read.h"
#include "common/whole_file_writer.h"

#include <QStringDecoder>

namespace tavorin {
namespace {

// config.json holds a few hundred bytes; what is far larger is not a settings file.
constexpr qint64 MAX_SETTINGS_BYTES = qint64(1) << 20;
// Members are nested a level or two. Deeper JSON is refused before it is parsed, since writing
// it back recurses once per level (and indents each line by its depth).
constexpr int MAX_NESTING_DEPTH = 64;

bool nested_deeper_than(const QByteArray &text, int max_depth)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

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
    // A FIFO or device at the path is refused unopened: its open or read could block.
    const BoundedFileRead read = read_bounded_file(path, MAX_SETTINGS_BYTES);
    if (!read.bytes) {
        if (read.refusal != FileRefusal::Missing)
            result.state = SettingsFileState::unusable;
        return result;
    }
    result.state = SettingsFileState::unusable;
    result.file_bytes = *read.bytes;

    const QByteArray text = as_utf8(*read.bytes);
    if (nested_deeper_than(text, MAX_NESTING_DEPTH)) {
        result.state = SettingsFileState::unparsable;
        return result;
    }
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
    return !write_whole_file(path, QByteArrayView(text.data(), qsizetype(text.size())),
                             SpecialFileAtPath::Replaced);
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
