// The window's analysis wiring: the "Uçuş Analizi" page, the graph's event marker setting, and
// the CSV export of the shown flight.

#include "flight/flight_analysis.h"
#include "session/setting_rules.h"
#include "shell/completed_before_shown.h"
#include "shell/flight_documents.h"
#include "shell/main_window.h"
#include "shell/tab_pages.h"
#include "views/flight_analysis_page.h"
#include "views/flight_csv_export.h"
#include "views/flight_data_table.h"
#include "views/settings_page.h"
#include "views/simple_graph_widget.h"

#include <QTabWidget>

namespace tavorin {
namespace {

// Written only once the user has chosen, so an unused choice leaves config.json as it was.
constexpr const char SHOW_EVENTS_KEY[] = "show_event_markers";
constexpr const char UNITS_KEY[] = "units"; // "m" or "ft"

LengthUnit units_setting(const SettingsMap &settings)
{
    const auto found = settings.find(UNITS_KEY);
    if (found == settings.end() || !found->is_string())
        return LengthUnit::Metres;
    return length_unit_named(QString::fromStdString(found->get<std::string>()))
        .value_or(LengthUnit::Metres);
}

bool show_events_setting(const SettingsMap &settings)
{
    const auto found = settings.find(SHOW_EVENTS_KEY);
    return found != settings.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

void MainWindow::add_analysis_page()
{
    analysis_page.set(new CompletedBeforeShown<FlightAnalysisPage>(
        [this] { complete_pages(); }, PartsLater{}, tab_page_parent(tab_widget)));
    tab_widget->addTab(analysis_page.as_is(), QStringLiteral("Uçuş Analizi"));
    csv_export = new FlightCsvExport(this);
    graph_widget->set_events_shown(show_events_setting(config));
    connect(graph_widget, &SimpleGraphWidget::events_shown_changed, this,
            [this](bool shown) { config[SHOW_EVENTS_KEY] = shown; });
    apply_units(units_setting(config));
    connect(graph_widget, &SimpleGraphWidget::units_chosen, this, [this](LengthUnit chosen) {
        config[UNITS_KEY] = length_symbol(chosen);
        apply_units(chosen);
        // The settings page shows the unit chosen in the graph's menu.
        if (settings_page)
            settings_page->set_value(QString::fromLatin1(UNITS_KEY),
                                     find_setting_rule(QStringLiteral("units"))->shown(config));
    });
    connect(graph_widget, &SimpleGraphWidget::comparisons_changed, this,
            [this] { analysis_page->set_comparisons(graph_widget->comparison_flights()); });
    connect(graph_widget, &SimpleGraphWidget::csv_export_requested, this,
            [this] { csv_export->export_csv(graph_widget); });
    connect(flight_table, &FlightDataTable::csv_export_requested, this,
            [this] { csv_export->export_csv(flight_table); });
    add_document_actions();
}

void MainWindow::apply_units(LengthUnit unit)
{
    graph_widget->set_units(unit);
    // A page still without its parts takes the graph's unit when they are made.
    if (pages_completed_)
        analysis_page->set_units(unit);
    csv_export->set_units(unit);
    if (documents)
        documents->set_unit(unit);
}

} // namespace tavorin
