#pragma once

#include "common/length_unit.h"
#include "flight/comparison_figures.h"
#include "flight/flight_analysis.h"
#include "views/parts_later.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <optional>

class QPushButton;
class QTableWidget;

namespace tavorin {

struct FlightAnalysis;
class FlightRateRow;

// The "Uçuş Analizi" page: above the events, the shown file and its sample rate (editable, see
// FlightRateRow); the flight's events in a small table, its figures under Turkish captions
// with a column per compared flight, "Panoya kopyala", which copies both as plain text, and the
// flight report's "Raporu PDF olarak kaydet…" and "Yazdır…", which whoever holds the flight
// carries out.
class FlightAnalysisPage : public QWidget {
    Q_OBJECT

public:
    explicit FlightAnalysisPage(QWidget *parent = nullptr);
    FlightAnalysisPage(PartsLater, QWidget *parent);
    ~FlightAnalysisPage() override;

    // Makes the page's parts, once; the first constructor has made them.
    void make_parts();

    void show_analysis(const FlightAnalysis &analysis);
    // The shown file's name, the rate it is decoded at and the rate the check suggests, if any.
    void show_source(const QString &file_name, double rate_hz,
                     std::optional<double> suggested_rate_hz);
    // Empties both tables and hides the rate row; the copy button is then disabled.
    void clear();
    // A column per compared flight beside the figures (its figures and the differences); none
    // when the list is empty.
    void set_comparisons(const QList<ComparisonFlight> &flights);
    // The unit the figures give first (metres at first); the events table stays in metres.
    void set_units(LengthUnit unit);

    // What "Panoya kopyala" copies; empty when no flight is shown.
    QString plain_text() const;
    void copy_to_clipboard() const;

    FlightRateRow *rate_row = nullptr;     // hidden until a flight is shown
    QTableWidget *events_table = nullptr;  // olay, zaman (s), yükseklik (m)
    QTableWidget *figures_table = nullptr; // caption, value, one column per comparison
    QPushButton *copy_button = nullptr;
    QPushButton *pdf_button = nullptr;   // enabled with the copy button
    QPushButton *print_button = nullptr; // enabled with the copy button

signals:
    void pdf_report_requested();
    void print_requested();

signals:
    // The flier asked to see the flight at another rate.
    void rate_requested(double rate_hz);

private:
    void show_comparison_columns();

    QString plain_text_;
    std::optional<FlightAnalysis> shown_analysis_;
    LengthUnit unit_ = LengthUnit::Metres;
    QList<QPair<QString, ComparisonFigures>> comparisons_; // name, figures
};

} // namespace tavorin
