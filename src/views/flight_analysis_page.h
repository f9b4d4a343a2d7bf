#pragma once

#include <QWidget>
#include <optional>

class QPushButton;
class QTableWidget;

namespace tavorin {

struct FlightAnalysis;

// The "Uçuş Analizi" page: the flight's events in a small table, its figures under Turkish
// captions, and "Panoya kopyala", which copies both as plain text.
class FlightAnalysisPage : public QWidget {
    Q_OBJECT

public:
    explicit FlightAnalysisPage(QWidget *parent = nullptr);
    ~FlightAnalysisPage() override;

    void show_analysis(const FlightAnalysis &analysis);
    // Empties both tables; the copy button is then disabled.
    void clear();

    // What "Panoya kopyala" copies; empty when no flight is shown.
    QString plain_text() const;
    void copy_to_clipboard() const;

    QTableWidget *events_table = nullptr;  // olay, zaman (s), yükseklik (m)
    QTableWidget *figures_table = nullptr; // caption, value
    QPushButton *copy_button = nullptr;

private:
    QString plain_text_;
};

} // namespace tavorin
