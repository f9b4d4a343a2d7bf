#include "report/report_document.h"

#include "common/text_format.h"
#include "report/report_graph.h"
#include "report/report_table_layout.h"
#include "report/report_texts.h"
#include "views/flight_analysis_text.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>
#include <numeric>

namespace tavorin::report {
namespace {

// Sizes in points (the painter is scaled to them).
constexpr int BODY_PT = 10;
constexpr int TITLE_PT = 18;
constexpr int HEADING_PT = 13;
constexpr int FOOTER_PT = 8;
constexpr double FOOTER_ROOM = 20.0;
// Below each table row.
constexpr double ROW_GAP = 3.0;
// Between a table's columns; the smallest size a table shrinks to before its columns wrap.
constexpr double CELL_GAP = 6.0;
constexpr int SMALLEST_TABLE_PT = 8;
constexpr QRgb CONFIRMED_RGB = 0xff15803d;
constexpr QRgb NOT_CONFIRMED_RGB = 0xffc2410c;

// The size is set in pixels because the painter is scaled so that one unit is one point. A point
// size would be scaled by the device's resolution on top of that.
QFont page_font(int size_pt, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Segoe UI"),
                      QStringLiteral("Noto Sans"), QStringLiteral("Arial"),
                      QStringLiteral("sans-serif")});
    font.setPixelSize(size_pt);
    font.setBold(bold);
    // No ligatures, so "fi" stays two letters in the PDF's text (a copied or searched "hafif"
    // finds its "fi"); Turkish needs no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Lays blocks out top to bottom over as many pages as they need. Run twice: once measuring,
// to count the pages, and once painting.
class PageFlow {
public:
    // A null `device` makes a measuring run. The painter is needed in both runs, as lay_out uses
    // it to measure the phase key.
    PageFlow(QPainter *painter, QPagedPaintDevice *device, QSizeF content, int pages)
        : painter_(painter), device_(device), content_(content), pages_(pages)
    {
    }

    int page() const { return page_; }
    double width() const { return content_.width(); }
    bool painting() const { return device_ != nullptr; }

    // Room for `height` more points on this page, else a new page.
    void need(double height)
    {
        // Without the `y_ > 0` test, a block taller than a whole page would leave an empty page
        // before it and still not fit.
        if (y_ > 0 && y_ + height > body_height())
            new_page();
    }
    void new_page()
    {
        // The footer belongs to the page being left, so it is drawn before the device moves on and
        // before the page number goes up.
        footer();
        if (device_)
            device_->newPage();
        ++page_;
        y_ = 0;
    }
    // Draws the last page's footer, which no page break would do; call it once, after the last
    // block.
    void finish() { footer(); }

    // Text across the width, wrapped; returns nothing, moves down by its height.
    void text(const QString &value, const QFont &font, QRgb rgb = 0xff000000, double gap = 2)
    {
        const QFontMetricsF metrics(font);
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, width(), 1e6), Qt::TextWordWrap, value);
        // Comes before the font and pen are set, because a page break here draws a footer, which
        // changes both.
        need(bounds.height() + gap);
        if (painting()) {
            painter_->setFont(font);
            painter_->setPen(QColor::fromRgba(rgb));
            painter_->drawText(QRectF(0, y_, width(), bounds.height()), Qt::TextWordWrap, value);
        }
        y_ += bounds.height() + gap;
    }

    // Rows of cells in columns of the given widths, in `size_pt`; the first row in bold when
    // `heading`. Rows are kept whole on a page, but for one taller than a page (long notes),
    // which goes on over as many pages as it needs; a table that fits on a page starts on a
    // page it fits on, together with its `title` above it.
    void table(const QString &title, const QList<QStringList> &rows, const QList<double> &widths,
               bool heading, int size_pt = BODY_PT)
    {
        const QFont body = page_font(size_pt);
        const QFont bold = page_font(size_pt, true);
        QList<double> heights;
        double total_h = 0;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QFont &font = heading && r == 0 ? bold : body;
            double row_h = QFontMetricsF(font).height();
            for (qsizetype c = 0; c < rows[r].size() && c < widths.size(); ++c)
                row_h =
                    std::max(row_h, wrapped_text_height(rows[r][c], font, widths[c] - CELL_GAP));
            heights.append(row_h);
            total_h += row_h + ROW_GAP;
        }
        const QFont title_font = page_font(HEADING_PT, true);
        const double title_h = title.isEmpty() ? 0 : QFontMetricsF(title_font).height() + 4;
        if (title_h + total_h <= body_height())
            need(title_h + total_h);
        if (!title.isEmpty())
            text(title, title_font, 0xff000000, 4);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QFont &font = heading && r == 0 ? bold : body;
            if (heights[r] + ROW_GAP > body_height()) {
                long_row(rows[r], widths, font);
                continue;
            }
            const double row_h = heights[r];
            need(row_h + ROW_GAP);
            row(rows[r], widths, font, row_h);
            if (painting() && heading && r == 0) {
                painter_->setPen(QPen(QColor(0xff9ca3af), 0.5));
                painter_->drawLine(
                    QPointF(0, y_ + row_h + 1),
                    QPointF(std::accumulate(widths.cbegin(), widths.cend(), 0.0), y_ + row_h + 1));
            }
            y_ += row_h + ROW_GAP;
        }
    }

    // A block of fixed height painted by `paint` at (0, y) across the width.
    void block(double height, const std::function<void(QPointF)> &paint)
    {
        // `paint` runs only when painting, so whatever it computes is missing after the measuring
        // run; the caller has to allow for that.
        need(height);
        if (painting())
            paint(QPointF(0, y_));
        y_ += height;
    }

    // Does not break the page by itself; the next block's need() sees the added height.
    void space(double height) { y_ += height; }
    QPainter *painter() const { return painter_; }

private:
    double body_height() const { return content_.height() - FOOTER_ROOM; }

    void row(const QStringList &cells, const QList<double> &widths, const QFont &font, double row_h)
    {
        if (!painting())
            return;
        painter_->setPen(Qt::black);
        double x = 0;
        for (qsizetype c = 0; c < cells.size() && c < widths.size(); ++c) {
            paint_wrapped_text(*painter_, QRectF(x, y_, widths[c] - CELL_GAP, row_h), cells[c],
                               font);
            x += widths[c];
        }
    }

    // A row taller than a page: as many whole lines of each cell as the page has room for,
    // then the rest on the next page.
    void long_row(QStringList cells, const QList<double> &widths, const QFont &font)
    {
        const double line_h = QFontMetricsF(font).height();
        for (;;) {
            if (y_ > 0 && body_height() - y_ - ROW_GAP < line_h)
                new_page();
            const double room = body_height() - y_ - ROW_GAP;
            QStringList fitting;
            QStringList rest;
            double row_h = line_h;
            for (qsizetype c = 0; c < cells.size() && c < widths.size(); ++c) {
                const WrappedTextCut cut =
                    cut_wrapped_text(cells[c], font, widths[c] - CELL_GAP, room);
                fitting.append(cut.fitting);
                rest.append(cut.rest);
                row_h = std::max(row_h, cut.fitting_height);
            }
            row(fitting, widths, font, row_h);
            y_ += row_h + ROW_GAP;
            if (std::all_of(rest.cbegin(), rest.cend(),
                            [](const QString &t) { return t.isEmpty(); }))
                return;
            cells = rest;
            new_page();
        }
    }

    void footer()
    {
        if (!painting())
            return;
        const QFont font = page_font(FOOTER_PT);
        painter_->setFont(font);
        painter_->setPen(QColor(0xff4b5563));
        // Starts 6 points below the end of the body, so that the footer does not touch the text
        // above it.
        const QRectF line(0, content_.height() - FOOTER_ROOM + 6, width(), FOOTER_ROOM - 6);
        painter_->drawText(line, Qt::AlignLeft | Qt::AlignBottom, program_version_text());
        painter_->drawText(line, Qt::AlignRight | Qt::AlignBottom, page_number_text(page_, pages_));
    }

    QPainter *painter_;
    QPagedPaintDevice *device_;
    QSizeF content_;
    int pages_;
    int page_ = 1;
    double y_ = 0;
};

// Columns of the given shares of `width`.
QList<double> widths_of(double width, const QList<double> &shares)
{
    QList<double> widths;
    for (const double share : shares)
        widths.append(share * width);
    return widths;
}

// The figures table, with a column per compared flight under the page's heading. Alone, in
// two columns as the title block; with comparisons, in the largest size down to
// SMALLEST_TABLE_PT at which every column is as wide as its figures, else wrapped at that
// size. The heading (a long file name) wraps within its column.
void figures_table(PageFlow &flow, const FlightReportInput &input)
{
    const FigureTable figures = figure_table(input);
    const QString title = QStringLiteral("Değerler");
    if (figures.heading.size() <= 2) {
        flow.table(title, figures.rows, widths_of(flow.width(), {0.4, 0.6}), false);
        return;
    }
    int size_pt = BODY_PT;
    QList<double> natural;
    for (;; --size_pt) {
        natural = natural_column_widths(figures.rows, page_font(size_pt), CELL_GAP);
        if (size_pt == SMALLEST_TABLE_PT ||
            std::accumulate(natural.cbegin(), natural.cend(), 0.0) <= flow.width())
            break;
    }
    flow.table(title, QList<QStringList>{figures.heading} + figures.rows,
               fitted_column_widths(natural, flow.width()), true, size_pt);
}

QList<QStringList> two_columns(const QList<ReportRow> &rows)
{
    QList<QStringList> cells;
    for (const ReportRow &row : rows)
        cells.append({row.caption, row.value});
    return cells;
}

// Every block of the report, in order.
void lay_out(PageFlow &flow, const FlightReportInput &input)
{
    flow.text(QStringLiteral("Uçuş Raporu"), page_font(TITLE_PT, true), 0xff000000, 8);
    flow.table(QString(), two_columns(title_rows(input)), widths_of(flow.width(), {0.3, 0.7}),
               false);
    if (input.flight.records_synthesized)
        flow.text(QString::fromUtf8(SYNTHESIZED_RECORDS_NOTE), page_font(BODY_PT), 0xffc2410c);
    flow.space(8);

    QStringList comparison_lines;
    const double graph_h = report_graph_height(flow.width());
    flow.block(graph_h, [&](QPointF top_left) {
        QPainter &painter = *flow.painter();
        painter.setFont(page_font(BODY_PT));
        comparison_lines =
            paint_report_graph(painter, QRectF(top_left, QSizeF(flow.width(), graph_h)), input);
    });
    if (!flow.painting()) { // the measuring pass draws nothing; the lines' count is the same
        for (qsizetype i = 0; i < std::min(input.comparisons.size(), MAX_REPORT_COMPARISONS); ++i)
            comparison_lines.append(QStringLiteral("Karşılaştırma"));
    }
    flow.space(4);
    QPainter *painter = flow.painter();
    painter->setFont(page_font(BODY_PT - 1));
    const double key_h =
        paint_phase_key(*painter, QPointF(), flow.width(), input.flight.records, false);
    flow.block(key_h, [&](QPointF top_left) {
        painter->setFont(page_font(BODY_PT - 1));
        paint_phase_key(*painter, top_left, flow.width(), input.flight.records);
    });
    for (const QString &line : comparison_lines)
        flow.text(line, page_font(BODY_PT));

    flow.space(10);
    flow.table(QStringLiteral("Uçuş Bilgileri"), two_columns(header_value_rows(input.flight)),
               widths_of(flow.width(), {0.4, 0.6}), false);
    flow.text(format_text("Apogee durumu: {}", apogee_verdict(input.flight)),
              page_font(BODY_PT, true),
              apogee_confirmed(input.flight) ? CONFIRMED_RGB : NOT_CONFIRMED_RGB);

    flow.space(10);
    QList<QStringList> events{
        {QStringLiteral("Olay"), QStringLiteral("Zaman (s)"), QStringLiteral("Yükseklik (m)")}};
    for (const EventRow &row : event_rows(input.analysis))
        events.append({row.label, row.time_s, row.altitude_m});
    flow.table(QStringLiteral("Olaylar"), events, widths_of(flow.width(), {0.4, 0.3, 0.3}), true);

    flow.space(10);
    figures_table(flow, input);
    flow.finish();
}

} // namespace

std::optional<QString> paint_flight_report(QPagedPaintDevice &device,
                                           const FlightReportInput &input)
{
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("Rapor sayfaları çizilemedi");
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Points throughout: 72 to the inch.
    const double scale = device.logicalDpiX() / 72.0;
    // At 300 dpi the scale is 300 / 72, about 4.17, so 10-point text comes out about 42 device
    // pixels high.
    painter.scale(scale, device.logicalDpiY() / 72.0);
    // The area inside the margins, in points. For the PDF's A4 page that is about 510 by 765,
    // which leaves about 745 for the body.
    const QSizeF content = device.pageLayout().paintRect(QPageLayout::Point).size();

    // The page total of 0 is never shown, since a run without a device draws no footer.
    PageFlow measuring(&painter, nullptr, content, 0);
    lay_out(measuring, input);
    // page() is the number of the last page the first run reached, and so the total.
    PageFlow flow(&painter, &device, content, measuring.page());
    lay_out(flow, input);
    if (!painter.end())
        return QStringLiteral("Rapor sayfaları çizilemedi");
    return std::nullopt;
}

// Returns either the PDF's bytes or an error text, both through DocumentBytes.
DocumentBytes flight_report_pdf(const FlightReportInput &input)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer's life before `bytes` is looked at and returned, so
        // nothing is still writing into it.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
        writer.setTitle(format_text("Uçuş Raporu — {}", input.dump_name));
        writer.setCreator(program_version_text());
        if (const std::optional<QString> error = paint_flight_report(writer, input))
            return *error;
    }
    if (bytes.isEmpty())
        return QStringLiteral("PDF oluşturulamadı");
    return bytes;
}

} // namespace tavorin::report
