#include "common/settings_merge.h"

#include "common/broken_settings.h"
#include "common/settings_file_lock.h"

namespace tavorin {
namespace {

bool changed_since(const SettingsMap &baseline, const std::string &key, const SettingsMap &value)
{
    const auto before = baseline.find(key);
    return before == baseline.end() || *before != value;
}

} // namespace

MergedSettingsSave save_settings_merged(const QString &path, const SettingsMap &defaults,
                                        const SettingsMap &baseline, const SettingsMap &settings)
{
    // The read and the save it is merged into are one step for every console.
    const SettingsFileLock lock(path);
    const SettingsRead current = read_settings(path, defaults);
    MergedSettingsSave result;
    switch (current.state) {
    case SettingsFileState::loaded:
    case SettingsFileState::absent:
        result.settings = current.settings;
        for (auto member = settings.begin(); member != settings.end(); ++member) {
            if (changed_since(baseline, member.key(), member.value()))
                result.settings[member.key()] = member.value();
        }
        break;
    case SettingsFileState::unparsable:
        // Best effort, like the copy made at loading: the save goes on either way.
        (void)keep_broken_settings_copy(path, current.file_bytes);
        result.settings = settings;
        break;
    case SettingsFileState::unusable: result.settings = settings; break;
    }
    result.saved = save_settings(path, result.settings);
    return result;
}

} // namespace tavorin
