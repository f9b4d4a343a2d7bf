/*
 * Keeps a copy of the shown flight and turns it into a PDF, a printout or a workbook on request.
 * Each of the three actions stops without a flight, asks the user for a target, and only then
 * gathers its content through report_input(), so the unit, logbook entry and comparison flights
 * are those current after the dialog closes. The writers return an optional error text, and a set
 * one ends in an error box.
 */
#include "shell/flight_documents.h"

#include "common/text_format.h"
#include "logbook/flight_logbook.h"
#include "report/flight_workbook.h"
#include "report/logbook_lookup.h"
#include "report/report_document.h"
#include "views/simple_graph_widget.h"
#include "views/user_dialogs.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace tavorin {

// The default printer choice opens Qt's dialog on the caller's printer, so the settings picked
// there are in that same object when the report is painted.
FlightDocuments::FlightDocuments(UserDialogs &dialogs, SimpleGraphWidget *graph, QObject *parent)
    : QObject(parent), dialogs_(dialogs), graph_(graph),
      choose_printer_([](QPrinter &printer, QWidget *dialog_parent) {
          QPrintDialog dialog(&printer, dialog_parent);
          dialog.setWindowTitle(QStringLiteral("Yazdır"));
          return dialog.exec() == QDialog::Accepted;
      })
{
}

void FlightDocuments::set_flight(const Flight &flight, const QString &dump_path,
                                 const QByteArray &dump, double sample_rate_hz)
{
    flight_ = flight;
    dump_path_ = dump_path;
    dump_ = dump;
    sample_rate_hz_ = sample_rate_hz;
}

// The sample rate, unit and logbook stay; an empty flight_ is what makes has_flight() false and
// stops every action.
void FlightDocuments::clear()
{
    flight_.reset();
    dump_path_.clear();
    dump_.clear();
}

std::optional<report::FlightReportInput> FlightDocuments::report_input() const
{
    if (!flight_)
        return std::nullopt;
    // Stays empty without a logbook; the lookup goes by the dump's bytes, not its path.
    std::optional<FlightEntry> entry;
    if (logbook_)
        entry = report::logbook_entry_of(*logbook_, dump_);
    report::FlightReportInput input =
        report::report_input(*flight_, dump_path_, sample_rate_hz_, entry);
    input.unit = unit_;
    if (graph_)
        input.comparisons = graph_->comparison_flights();
    return input;
}

QString FlightDocuments::proposed_name(const char *suffix) const
{
    // completeBaseName() cuts only the last extension: "ucus.2.bin" with "_rapor.pdf" gives
    // "ucus.2_rapor.pdf". Without a path the current time names the file, as in
    // "ucus_20250131_142530.xlsx".
    QString base = QFileInfo(dump_path_).completeBaseName();
    if (base.isEmpty())
        base = format_text(
            "ucus_{}", QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    return base + QString::fromUtf8(suffix);
}

void FlightDocuments::show_error(QWidget *parent, const QString &text)
{
    dialogs_.show_message(parent, UserDialogs::MessageKind::Critical, QStringLiteral("Hata"), text);
}

void FlightDocuments::save_pdf(QWidget *dialog_parent)
{
    if (!flight_)
        return;
    const QString path =
        dialogs_.save_file_name(dialog_parent, QStringLiteral("Raporu PDF olarak kaydet"),
                                pdf_location_.proposed_path(proposed_name("_rapor.pdf")),
                                QStringLiteral("PDF belgeleri (*.pdf)"));
    if (path.isEmpty())
        return;
    // Remembered before writing, so a save that fails still updates the location.
    pdf_location_.remember(path);
    const std::optional<report::FlightReportInput> input = report_input();
    if (const std::optional<QString> error =
            report::save_document(path, report::flight_report_pdf(*input)))
        show_error(dialog_parent, format_text("Rapor kaydedilemedi:\n{}", *error));
}

void FlightDocuments::print(QWidget *dialog_parent)
{
    if (!flight_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(format_text("Uçuş Raporu — {}", QFileInfo(dump_path_).fileName()));
    // An empty choice function counts as a cancelled dialog; calling it would throw
    // std::bad_function_call.
    if (!choose_printer_ || !choose_printer_(printer, dialog_parent))
        return;
    const std::optional<report::FlightReportInput> input = report_input();
    if (const std::optional<QString> error = report::paint_flight_report(printer, *input))
        show_error(dialog_parent, format_text("Yazdırılamadı:\n{}", *error));
}

void FlightDocuments::save_workbook(QWidget *dialog_parent)
{
    if (!flight_)
        return;
    const QString path =
        dialogs_.save_file_name(dialog_parent, QStringLiteral("Excel çalışma kitabı olarak kaydet"),
                                workbook_location_.proposed_path(proposed_name(".xlsx")),
                                QStringLiteral("Excel çalışma kitabı (*.xlsx)"));
    if (path.isEmpty())
        return;
    // Kept apart from the PDF's location, so neither kind of save changes the other's proposal.
    workbook_location_.remember(path);
    const std::optional<report::FlightReportInput> input = report_input();
    if (const std::optional<QString> error =
            report::save_document(path, report::flight_workbook(*input)))
        show_error(dialog_parent, format_text("Çalışma kitabı kaydedilemedi:\n{}", *error));
}

} // namespace tavorin
