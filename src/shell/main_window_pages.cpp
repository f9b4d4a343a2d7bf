// The pages made whole after the window first shows: the analysis, logbook and settings
// pages cost the first frame nothing, and are whole before anyone sees or reaches them.
#include "shell/main_window.h"

#include "views/flight_analysis_page.h"
#include "views/logbook_page.h"
#include "views/simple_graph_widget.h"

namespace tavorin {

void MainWindow::complete_pages()
{
    if (pages_completed_)
        return;
    pages_completed_ = true;
    FlightAnalysisPage &analysis = *analysis_page.as_is();
    analysis.make_parts();
    analysis.set_units(graph_widget->units());
    if (LogbookPage *logbook_list = logbook_page.as_is())
        logbook_list->make_parts();
    fill_settings_page();
}

} // namespace tavorin
