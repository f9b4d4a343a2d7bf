// The settings page "Ayarlar": each setting of setting_rules() as a row, the tool files' status
// lines and the data folder. The rules decide; the page shows.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "device/avrdude_probe.h"
#include "device/hardware_manager.h"
#include "session/setting_rules.h"
#include "session/tool_file_status.h"
#include "shell/completed_before_shown.h"
#include "shell/tab_pages.h"
#include "views/settings_page.h"
#include "views/user_dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

namespace tavorin {
namespace {

// Fills the settings page from setting_rules() and carries edits back into the config map and
// config.json. An edited text goes through its rule's parse(), is stored and written, and is then
// shown again from config, so the page reflects what was kept and not what was typed. The tool
// rows also depend on a run of avrdude, whose result arrives later by signal; probed_program_
// remembers which program that result belongs to. setup_settings_page() makes the page and the
// probe first, and fill_settings_page() adds the rows when the pages are completed.
const QString DATA_FOLDER_ROW = QStringLiteral("data_folder");

SettingsPageRow::Input page_input(SettingRule::Input input)
{
    switch (input) {
    case SettingRule::Input::File: return SettingsPageRow::Input::File;
    case SettingRule::Input::Choice: return SettingsPageRow::Input::Choice;
    case SettingRule::Input::Text: break;
    }
    // Text is also the fallback for a value the switch does not name.
    return SettingsPageRow::Input::Text;
}

SettingsPage::Look page_look(ToolFileStatus::Look look)
{
    switch (look) {
    case ToolFileStatus::Look::Good: return SettingsPage::Look::Good;
    case ToolFileStatus::Look::Bad: return SettingsPage::Look::Bad;
    case ToolFileStatus::Look::Checking: break;
    }
    // A file still being checked is shown muted, neither good nor bad, until the run reports.
    return SettingsPage::Look::Muted;
}

} // namespace

void MainWindow::setup_settings_page()
{
    auto *page = new CompletedBeforeShown<SettingsPage>([this] { complete_pages(); }, dialogs_,
                                                        tab_page_parent(tab_widget));
    settings_page.set(page);
    connect(page, &SettingsPage::edited, this, &MainWindow::on_setting_edited);
    connect(page, &SettingsPage::folder_open_requested, this, [this] {
        if (!dialogs_->open_folder(app_data_dir))
            append_log(format_text(">>> UYARI: Klasör açılamadı: {}",
                                   QDir::toNativeSeparators(app_data_dir)));
    });
    tab_widget->addTab(page, QStringLiteral("Ayarlar"));

    avrdude_probe = new AvrdudeProbe(this);
    connect(avrdude_probe, &AvrdudeProbe::finished, this, [this](const AvrdudeProbeResult &result) {
        // Remembered so that refresh_tool_file_rows() can skip a program that has already run. The
        // status is worked out from the program found now, which may no longer be the one that was
        // run.
        probed_program_ = result.program;
        const ToolFileStatus status = avrdude_file_status(hw_manager->find_avrdude().first, result);
        settings_page->set_status(QStringLiteral("avrdude_path"), status.text,
                                  page_look(status.look));
    });
    // avrdude is run when the page is looked at, not at every start.
    connect(tab_widget, &QTabWidget::currentChanged, this, [this] {
        // as_is() is enough here, since only the pointer is compared.
        if (tab_widget->currentWidget() == settings_page.as_is())
            refresh_tool_file_rows(/*run_again=*/false);
    });
}

// Called by complete_pages(), which lets it run only once; a second call would add every row
// again.
void MainWindow::fill_settings_page()
{
    SettingsPage &page = *settings_page.as_is();
    for (const SettingRule &rule : setting_rules()) {
        page.add_row({QString::fromLatin1(rule.key), rule.label, page_input(rule.input),
                      rule.placeholder, rule.choices, rule.file_filter});
        // The row has to exist before its value is set, hence add_row() first.
        page.set_value(QString::fromLatin1(rule.key), rule.shown(config));
    }
    SettingsPageRow folder_row;
    folder_row.key = DATA_FOLDER_ROW;
    folder_row.label = QStringLiteral("Veri klasörü");
    folder_row.input = SettingsPageRow::Input::Folder;
    page.add_row(folder_row);
    page.set_value(DATA_FOLDER_ROW, QDir::toNativeSeparators(app_data_dir));
    page.set_status(DATA_FOLDER_ROW,
                    QStringLiteral("config.json, uçuş defteri ve okunan dökümler burada."),
                    SettingsPage::Look::Muted);
    // Only the status lines are filled in here; avrdude itself waits until the tab is opened.
    refresh_tool_file_rows(/*run_again=*/false, /*run=*/false);
}

// A refused text leaves config and the file untouched and only marks its row. An accepted one
// passes through config, the file, the rows and then whatever depends on the setting, in that
// order, so the later steps read the new value.
void MainWindow::on_setting_edited(const QString &key, const QString &text)
{
    const SettingRule *rule = find_setting_rule(key);
    if (!rule)
        return;
    const SettingEdit edit = rule->parse(text);
    if (!edit.value) {
        settings_page->refuse(key, edit.refusal);
        return;
    }
    settings_page->clear_refusal(key);
    // The file is written only when store_setting() returns true. A failed write is shown on the
    // row, but the steps below still run with what config holds.
    if (store_setting(config, rule->key, *edit.value) && !write_config())
        settings_page->refuse(
            key, format_text("Ayar dosyası yazılamadı: {}", QDir::toNativeSeparators(config_file)));
    settings_page->set_value(key, rule->shown(config));
    // The save took in the file's hand edits: rows the user is not typing in show them.
    for (const SettingRule &other : setting_rules()) {
        const QString other_key = QString::fromLatin1(other.key);
        const QLineEdit *other_edit = settings_page->line_edit(other_key);
        // isModified() is true after typing and false after a value set by code, so unfinished
        // input in another row survives. Rows without a line edit are always updated.
        if (other_key != key && !(other_edit && other_edit->isModified()))
            settings_page->set_value(other_key, other.shown(config));
    }
    // A changed tool setting may still lead to the same program, so the run is forced; otherwise
    // the old result would stay on the page.
    if (rule->names_tool_file) {
        update_tool_status();
        refresh_tool_file_rows(/*run_again=*/true);
    }
    // Read back from config rather than from the typed text; anything other than "ft" means
    // metres.
    if (key == QLatin1String("units"))
        apply_units(setting_text(config, "units", QStringLiteral("m")) == QLatin1String("ft")
                        ? LengthUnit::Feet
                        : LengthUnit::Metres);
}

// Example: at page completion `run` is false, so a found program gets a line without a result.
// Opening the tab starts it, and its finish sets probed_program_. Opening the tab again finds the
// same program known, so its line stays and only the conf line is refreshed. If no program is
// found, the line says so and nothing is started.
void MainWindow::refresh_tool_file_rows(bool run_again, bool run)
{
    const auto [program, conf] = hw_manager->find_avrdude();
    // A program already run keeps its line, unless asked to run it again.
    const bool known = program && probed_program_ == *program && !run_again;
    if (!known) {
        const ToolFileStatus program_status = avrdude_file_status(program, std::nullopt);
        settings_page->set_status(QStringLiteral("avrdude_path"), program_status.text,
                                  page_look(program_status.look));
    }
    const ToolFileStatus conf_status = conf_file_status(conf);
    settings_page->set_status(QStringLiteral("avrdude_conf"), conf_status.text,
                              page_look(conf_status.look));
    // The run is watched by signals: the window never waits for it.
    if (program && run && !known)
        avrdude_probe->start(*program);
}

} // namespace tavorin
