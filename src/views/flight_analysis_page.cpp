/*
 * Shows one flight's events and figures in two tables, with a figures column for each compared
 * flight. The analysis, the unit and the comparisons are stored, so a change to one redraws from
 * the others, and units or comparisons may be set before or after a flight is shown. With the
 * PartsLater constructor the widgets do not exist until make_parts, which must run before a
 * flight, its source or comparisons are set. PDF, print and rate requests only leave as signals.
 */
#include "views/flight_analysis_page.h"

#include "flight/flight_analysis.h"
#include "views/flight_analysis_comparison.h"
#include "views/flight_analysis_text.h"
#include "views/flight_rate_row.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavorin {
namespace {

QTableWidget *make_table(const QStringList &headers, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// The row must exist already, so callers set the row count first. The table owns its items and
// deletes the one a new item replaces.
void set_row(QTableWidget *table, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

} // namespace

FlightAnalysisPage::FlightAnalysisPage(QWidget *parent) : FlightAnalysisPage(PartsLater{}, parent)
{
    make_parts();
}

FlightAnalysisPage::FlightAnalysisPage(PartsLater, QWidget *parent) : QWidget(parent) {}

void FlightAnalysisPage::make_parts()
{
    // rate_row is the first part made and doubles as the mark that the parts exist; a second call
    // would otherwise build them all again.
    if (rate_row)
        return;
    auto *layout = new QVBoxLayout(this);
    rate_row = new FlightRateRow(this);
    layout->addWidget(rate_row);
    // Signal to signal: the page passes the request on and changes nothing itself.
    connect(rate_row, &FlightRateRow::rate_requested, this, &FlightAnalysisPage::rate_requested);
    layout->addWidget(new QLabel(QStringLiteral("Olaylar"), this));
    events_table = make_table(
        {QStringLiteral("Olay"), QStringLiteral("Zaman (s)"), QStringLiteral("Yükseklik (m)")},
        this);
    layout->addWidget(events_table, 1);
    layout->addWidget(new QLabel(QStringLiteral("Değerler"), this));
    figures_table = make_table({QStringLiteral("Değer"), QStringLiteral("Sonuç")}, this);
    // Stretch 2 against the events table's 1: of 300 pixels shared by the two, the figures get
    // about 200.
    layout->addWidget(figures_table, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    copy_button = new QPushButton(QStringLiteral("Panoya kopyala"), this);
    buttons->addWidget(copy_button);
    pdf_button = new QPushButton(QStringLiteral("Raporu PDF olarak kaydet…"), this);
    buttons->addWidget(pdf_button);
    print_button = new QPushButton(QStringLiteral("Yazdır…"), this);
    buttons->addWidget(print_button);
    layout->addLayout(buttons);
    connect(copy_button, &QPushButton::clicked, this, &FlightAnalysisPage::copy_to_clipboard);
    connect(pdf_button, &QPushButton::clicked, this, &FlightAnalysisPage::pdf_report_requested);
    connect(print_button, &QPushButton::clicked, this, &FlightAnalysisPage::print_requested);
    // Sets the empty state, with the buttons disabled and the rate row hidden. It touches all
    // these parts, so it comes last.
    clear();
}

FlightAnalysisPage::~FlightAnalysisPage() = default;

void FlightAnalysisPage::show_analysis(const FlightAnalysis &analysis)
{
    const QList<EventRow> events = event_rows(analysis);
    // Setting the count also drops rows left from a longer flight: going from 8 events to 5
    // removes the last 3.
    events_table->setRowCount(int(events.size()));
    for (int row = 0; row < events.size(); ++row)
        set_row(events_table, row, {events[row].label, events[row].time_s, events[row].altitude_m});
    const QList<TextRow> figures = figure_rows(analysis.figures, unit_);
    figures_table->setRowCount(int(figures.size()));
    for (int row = 0; row < figures.size(); ++row)
        set_row(figures_table, row, {figures[row].caption, figures[row].value});
    plain_text_ = analysis_plain_text(analysis, unit_);
    copy_button->setEnabled(true);
    pdf_button->setEnabled(true);
    print_button->setEnabled(true);
    // Stored before the comparison columns are drawn, because they take the shown flight's figures
    // from here. The row count set above must be final by then too.
    shown_analysis_ = analysis;
    show_comparison_columns();
}

void FlightAnalysisPage::set_units(LengthUnit unit)
{
    if (unit == unit_)
        return;
    unit_ = unit;
    if (shown_analysis_) {
        // A copy, because show_analysis assigns its argument to shown_analysis_; passing the
        // member itself would have it assigned from itself while in use.
        const FlightAnalysis analysis = *shown_analysis_;
        show_analysis(analysis);
    }
}

void FlightAnalysisPage::set_comparisons(const QList<ComparisonFlight> &flights)
{
    comparisons_.clear();
    // The figures are worked out once and kept, so a change of unit or of shown flight does not
    // need the compared flights again.
    for (const ComparisonFlight &flight : flights)
        comparisons_.append({flight.name, comparison_figures(flight)});
    show_comparison_columns();
}

void FlightAnalysisPage::show_comparison_columns()
{
    QStringList headers{QStringLiteral("Değer"), QStringLiteral("Sonuç")};
    for (const auto &[name, figures] : comparisons_)
        headers.append(name);
    // Two fixed columns plus one per comparison: two compared flights make 4. A shorter list
    // removes the surplus columns with their cells.
    figures_table->setColumnCount(int(headers.size()));
    figures_table->setHorizontalHeaderLabels(headers);
    // With no flight shown there is nothing to compare against, so only the headers change;
    // show_analysis fills the cells later.
    if (!shown_analysis_)
        return;
    for (int i = 0; i < comparisons_.size(); ++i) {
        const QList<QString> cells =
            comparison_figure_cells(shown_analysis_->figures, comparisons_[i].second, unit_);
        // Comparison i goes to column 2 + i, after caption and value. The loop stops at the
        // shorter of table and list, so neither is read past its end.
        for (int row = 0; row < figures_table->rowCount() && row < cells.size(); ++row)
            figures_table->setItem(row, 2 + i, new QTableWidgetItem(cells[row]));
    }
}

void FlightAnalysisPage::show_source(const QString &file_name, double rate_hz,
                                     std::optional<double> suggested_rate_hz)
{
    rate_row->show_source(file_name, rate_hz, suggested_rate_hz);
    rate_row->show();
}

// The comparisons and the unit are kept, so the next flight shown gets the same columns and unit.
void FlightAnalysisPage::clear()
{
    rate_row->hide();
    events_table->setRowCount(0);
    figures_table->setRowCount(0);
    plain_text_.clear();
    copy_button->setEnabled(false);
    pdf_button->setEnabled(false);
    print_button->setEnabled(false);
    shown_analysis_.reset();
}

QString FlightAnalysisPage::plain_text() const
{
    return plain_text_;
}

void FlightAnalysisPage::copy_to_clipboard() const
{
    // This can be called without the button, so with no flight shown the clipboard keeps what it
    // held.
    if (!plain_text_.isEmpty())
        QGuiApplication::clipboard()->setText(plain_text_);
}

} // namespace tavorin
