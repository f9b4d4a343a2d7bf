#pragma once

#include <QWidget>
#include <optional>

class QPushButton;
class QTableWidget;

namespace tavorin {

struct FlightAnalysis;
class FlightRateRow;

// The "Uçuş Analizi" page: above the events, the shown file and its sample rate (editable, see
// FlightRateRow); the flight's events in a small table, its figures under Turkish captions,
// "Panoya kopyala", which copies both as plain text, and the flight report's
// "Raporu PDF olarak kaydet…" and "Yazdır…", which whoever holds the flight carries out.
class FlightAnalysisPage : public QWidget {
    Q_OBJECT

public:
    explicit FlightAnalysisPage(QWidget *parent = nullptr);
    ~FlightAnalysisPage() override;

    void show_analysis(const FlightAnalysis &analysis);
    // The shown file's name, the rate it is decoded at and the rate the check suggests, if any.
    void show_source(const QString &file_name, double rate_hz,
                     std::optional<double> suggested_rate_hz);
    // Empties both tables and hides the rate row; the copy button is then disabled.
    void clear();

    // What "Panoya kopyala" copies; empty when no flight is shown.
    QString plain_text() const;
    void copy_to_clipboard() const;

    FlightRateRow *rate_row = nullptr;     // hidden until a flight is shown
    QTableWidget *events_table = nullptr;  // olay, zaman (s), yükseklik (m)
    QTableWidget *figures_table = nullptr; // caption, value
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
    QString plain_text_;
};

} // namespace tavorin
