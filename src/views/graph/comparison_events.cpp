/*
 * Places and paints the event marks of compared flights. Events inside the time window become one
 * flat list of marks, and the label layout returns its boxes in that same order, so an index ties
 * a box to its mark. The layout fills rows from the top, so obstacles are mirrored before it runs
 * and the resulting boxes are mirrored back. Painting and the public box query share these steps.
 */
#include "views/graph/comparison_events.h"

#include "views/graph/event_label_layout.h"
#include "views/graph/graph_style.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double LABEL_H = 16.0;
// Marks are dashed finer than the shown flight's event lines, so the two never look alike.
const QList<qreal> MARK_DASHES = {2.0, 3.0};

// The plot turned upside down: the label rows, laid out from the top, then run from the bottom.
QRectF mirrored(const GraphFrame &frame, const QRectF &box)
{
    // The sum of the plot's top and bottom edges. With a TOP_MARGIN of 10 and a plot height of 100
    // it is 120, so a box from 10 to 26 lands at 94 to 110. Mirroring twice gives the box back, so
    // one function serves both directions.
    const double flip = 2.0 * TOP_MARGIN + frame.plot_h();
    return QRectF(box.left(), flip - box.bottom(), box.width(), box.height());
}

struct Mark {
    double x = 0.0;
    QString label;
    QRgb rgb = 0;
};

QList<Mark> marks_in_window(const GraphFrame &frame, const QList<ShownComparison> &shown)
{
    QList<Mark> marks;
    for (const ShownComparison &comparison : shown) {
        for (const ShownComparisonEvent &event : comparison.events) {
            const double exact_x = frame.time_to_x(event.time_s);
            if (!std::isfinite(exact_x) || !frame.shows_time(event.time_s))
                continue;
            // The half pixel centres a one pixel wide line on its column: 120.3 becomes 120.5, and
            // the line does not spread over two columns.
            marks.append({std::floor(exact_x) + 0.5, event.label, comparison.look.rgb});
        }
    }
    return marks;
}

QList<std::optional<QRectF>> label_boxes(const GraphFrame &frame, const QList<Mark> &marks,
                                         double row_h, const QList<QRectF> &kept_clear,
                                         const QFontMetricsF &metrics)
{
    QList<EventLabelText> texts;
    // Rounding up and adding a pixel gives the text slack, so a box of the full requested width
    // does not elide its label.
    for (const Mark &mark : marks)
        texts.append({mark.x, std::ceil(metrics.horizontalAdvance(mark.label)) + 1.0});
    QList<QRectF> clear_mirrored;
    for (const QRectF &box : kept_clear)
        clear_mirrored.append(mirrored(frame, box));
    QList<std::optional<QRectF>> boxes = event_label_boxes(frame, texts, row_h, clear_mirrored);
    for (std::optional<QRectF> &box : boxes) {
        if (box)
            box = mirrored(frame, *box);
    }
    return boxes;
}

} // namespace

QList<std::optional<QRectF>> comparison_event_label_boxes(const GraphFrame &frame,
                                                          const QList<ShownComparison> &shown,
                                                          double row_h,
                                                          const QList<QRectF> &kept_clear,
                                                          const QFontMetricsF &metrics)
{
    return label_boxes(frame, marks_in_window(frame, shown), row_h, kept_clear, metrics);
}

void paint_comparison_events(QPainter &painter, const GraphFrame &frame,
                             const QList<ShownComparison> &shown, const QList<QRectF> &kept_clear)
{
    const QList<Mark> marks = marks_in_window(frame, shown);
    if (marks.isEmpty())
        return;
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double top = TOP_MARGIN;
    const double bottom = TOP_MARGIN + frame.plot_h();
    for (const Mark &mark : marks) {
        QPen pen(QColor(mark.rgb), 1.0);
        // Dash lengths count in pen widths; at width 1 this is two pixels on and three off.
        pen.setDashPattern(MARK_DASHES);
        painter.setPen(pen);
        painter.drawLine(QPointF(mark.x, top), QPointF(mark.x, bottom));
    }
    // All lines are drawn before the first label, so no later mark crosses a text. Rows grow with
    // a large font: a height of 18.3 gives 19, while 14.2 stays at 16.
    const double row_h = std::max(LABEL_H, std::ceil(metrics.height()));
    const QList<std::optional<QRectF>> boxes =
        label_boxes(frame, marks, row_h, kept_clear, metrics);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // A label without a box is skipped, but its mark is already drawn.
        if (!boxes[i])
            continue;
        painter.setPen(QColor(marks[i].rgb));
        painter.drawText(*boxes[i], Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(marks[i].label, Qt::ElideRight, boxes[i]->width()));
    }
    painter.restore();
}

} // namespace tavorin::graph
