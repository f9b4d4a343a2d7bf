/*
 * Draws in two passes: first the event lines inside the window, noting each label's position and
 * measured width, then the texts in the boxes that event_label_boxes returns. Both lists grow
 * together in the first pass and the boxes come back in the same order, so box i belongs to label
 * i.
 */
#include "views/graph/event_markers.h"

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

} // namespace

void paint_event_markers(QPainter &painter, const GraphFrame &frame,
                         const QList<EventMarker> &markers, const QList<QRectF> &kept_clear)
{
    painter.save();
    const QColor colour(EVENT_MARKER_RGB);
    const QFontMetricsF metrics(painter.font());
    const double top = TOP_MARGIN;
    const double bottom = TOP_MARGIN + frame.plot_h();
    QList<EventLabelText> texts;
    QList<QString> shown_labels;
    for (const EventMarker &marker : markers) {
        const double exact_x = frame.time_to_x(marker.time_s);
        if (!std::isfinite(exact_x) || !frame.shows_time(marker.time_s))
            continue;
        const double x = std::floor(exact_x) + 0.5; // a crisp one-pixel line
        painter.setPen(QPen(colour, 1.0, Qt::DashLine));
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        // Rounded up with a pixel to spare, so that rounding does not elide a label that fits: an
        // advance of 41.3 asks for 43.
        texts.append({x, std::ceil(metrics.horizontalAdvance(marker.label)) + 1.0});
        shown_labels.append(marker.label);
    }
    // A font taller than LABEL_H raises the row height, which leaves fewer rows in the plot.
    const double row_h = std::max(LABEL_H, std::ceil(metrics.height()));
    const QList<std::optional<QRectF>> boxes = event_label_boxes(frame, texts, row_h, kept_clear);
    painter.setPen(colour);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // No row was free: the event keeps its line but shows no text.
        if (!boxes[i])
            continue;
        painter.drawText(*boxes[i], Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(shown_labels[i], Qt::ElideRight, boxes[i]->width()));
    }
    painter.restore();
}

} // namespace tavorin::graph
