#pragma once

#include "common/settings_map.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavorin {

// What the user typed for a setting: the value to store, or the Turkish hint that refuses it.
struct SettingEdit {
    std::optional<SettingsMap> value;
    QString refusal;
};

// One setting that the settings page edits. The page shows `label` and an editor of `input`'s
// kind; the rule alone knows what a value means. A new setting is one more entry in
// setting_rules(): its label, its input, the text that shows the map's value and the check of
// what the user typed. The window wires every entry alike.
struct SettingRule {
    enum class Input {
        Text,   // a line edit
        File,   // a line edit with "Gözat…"
        Choice, // one of `choices`
    };
    const char *key;
    QString label;
    Input input = Input::Text;
    QString placeholder; // Text and File: shown while the editor is empty
    QStringList choices; // Choice: the texts offered, in order
    QString file_filter; // File: the dialog's filter
    // The editor's text for the map's value.
    std::function<QString(const SettingsMap &settings)> shown;
    // The check of what the user typed (or chose).
    std::function<SettingEdit(const QString &text)> parse;
    // Names a file of the tool: a change is followed by the tool status and the file rows.
    bool names_tool_file = false;
};

// The settings the page offers, in the page's order.
const std::vector<SettingRule> &setting_rules();
const SettingRule *find_setting_rule(const QString &key);

// A rate or a time typed by a user: "200", "12,5", "12.5"; none for anything else.
std::optional<double> typed_number(const QString &text);

// Stores an accepted value. A value equal to the map's stays unwritten, so an unchanged new
// setting never reaches config.json; true when the map changed (a save is due).
bool store_setting(SettingsMap &settings, const char *key, const SettingsMap &value);

} // namespace tavorin
