#pragma once

#include "flight/flight.h"
#include "report/report_input.h"
#include "views/save_location.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace tavorin {

class FlightLogbook;
class SimpleGraphWidget;
class UserDialogs;

// The shown flight's documents: "Raporu PDF olarak kaydet…", "Yazdır…" and "Excel çalışma
// kitabı olarak dışa aktar…". Holds the flight as shown, asks for a file name (or a printer)
// and writes; a failure gives one "Hata" box. The logbook's fields and the graph's comparison
// are read when a document is made, so it carries what the window shows then.
class FlightDocuments : public QObject {
    Q_OBJECT

public:
    // Asks for the printer to print on; false when the user cancelled.
    using PrinterChoice = std::function<bool(QPrinter &printer, QWidget *parent)>;

    // `dialogs` and `graph` are not owned and must outlive this object.
    FlightDocuments(UserDialogs &dialogs, SimpleGraphWidget *graph, QObject *parent = nullptr);

    // The flight shown, the dump it came from (its path and bytes) and its sample rate.
    void set_flight(const Flight &flight, const QString &dump_path, const QByteArray &dump,
                    double sample_rate_hz);
    void clear();
    bool has_flight() const { return flight_.has_value(); }
    // The logbook the title block's fields come from; none leaves them out.
    void set_logbook(FlightLogbook *logbook) { logbook_ = logbook; }
    void set_unit(LengthUnit unit) { unit_ = unit; }
    // Replaces Qt's print dialog (tests print to a PDF file).
    void set_printer_choice(PrinterChoice choice) { choose_printer_ = std::move(choice); }

    // What the documents of the shown flight hold now; none without a flight.
    std::optional<report::FlightReportInput> report_input() const;

    // Each does nothing without a flight or when its dialog is cancelled.
    void save_pdf(QWidget *dialog_parent);
    void print(QWidget *dialog_parent);
    void save_workbook(QWidget *dialog_parent);

private:
    // The dump's name with `suffix` ("_rapor.pdf"), or a dated name.
    QString proposed_name(const char *suffix) const;
    void show_error(QWidget *parent, const QString &text);

    UserDialogs &dialogs_;
    SimpleGraphWidget *graph_;
    FlightLogbook *logbook_ = nullptr;
    std::optional<Flight> flight_;
    QString dump_path_;
    QByteArray dump_;
    double sample_rate_hz_ = 200.0;
    LengthUnit unit_ = LengthUnit::Metres;
    PrinterChoice choose_printer_;
    SaveLocation pdf_location_;
    SaveLocation workbook_location_;
};

} // namespace tavorin
