// The window's document wiring: the PDF report, printing (also Ctrl+P anywhere in the window)
// and the workbook of the shown flight, from the data page, the graph and the analysis page.

#include "shell/flight_documents.h"
#include "shell/main_window.h"
#include "views/flight_analysis_page.h"
#include "views/flight_data_table.h"
#include "views/simple_graph_widget.h"

#include <QShortcut>

namespace tavorin {

void MainWindow::add_document_actions()
{
    documents = new FlightDocuments(*dialogs_, graph_widget, this);
    documents->set_unit(graph_widget->units());
    connect(flight_table, &FlightDataTable::pdf_report_requested, this,
            [this] { documents->save_pdf(this); });
    connect(flight_table, &FlightDataTable::print_requested, this,
            [this] { documents->print(this); });
    connect(flight_table, &FlightDataTable::xlsx_export_requested, this,
            [this] { documents->save_workbook(this); });
    connect(graph_widget, &SimpleGraphWidget::xlsx_export_requested, this,
            [this] { documents->save_workbook(this); });
    connect(analysis_page.as_is(), &FlightAnalysisPage::pdf_report_requested, this,
            [this] { documents->save_pdf(this); });
    connect(analysis_page.as_is(), &FlightAnalysisPage::print_requested, this,
            [this] { documents->print(this); });
    auto *print_shortcut = new QShortcut(QKeySequence::Print, this);
    connect(print_shortcut, &QShortcut::activated, this, [this] { documents->print(this); });
}

} // namespace tavorin
