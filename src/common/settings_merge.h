#pragma once

#include "common/settings_map.h"

namespace tavorin {

// A save that keeps what was edited in config.json by hand while the program ran.
//
// `baseline` is the map as the program last read or wrote the file; `settings` the map now. A key
// whose value in `settings` differs from `baseline` (or that `baseline` lacks) was changed by the
// program, and its value wins. Every other key takes the file's current value, re-read just
// before the atomic write: the defaults in their order with the file's members laid over them,
// then the changed keys. The read and the write are one step under the file's lock, so two
// consoles saving at once keep each other's changes. A key the program never set and the file does
// not hold is not written, so a new setting reaches the file only once it is changed.
//
// A file that does not parse at that moment is first kept as "<name>.bad" (as at loading), and
// the program's map is written whole.
struct MergedSettingsSave {
    bool saved = false;
    SettingsMap settings; // what was written, or would have been: the new map and baseline
};

MergedSettingsSave save_settings_merged(const QString &path, const SettingsMap &defaults,
                                        const SettingsMap &baseline, const SettingsMap &settings);

} // namespace tavorin
