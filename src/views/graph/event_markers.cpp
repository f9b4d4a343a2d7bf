#include "views/graph/event_markers.h"

#include "views/graph/graph_style.h"

#include <QColor>
#include <QPainter>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double LABEL_W = 90.0;
constexpr double LABEL_H = 16.0;

} // namespace

void paint_event_markers(QPainter &painter, const GraphFrame &frame,
                         const QList<EventMarker> &markers)
{
    painter.save();
    const QColor colour(EVENT_MARKER_RGB);
    const double top = TOP_MARGIN;
    const double bottom = TOP_MARGIN + frame.plot_h();
    int row = 0;
    for (const EventMarker &marker : markers) {
        const double exact_x = frame.time_to_x(marker.time_s);
        if (!std::isfinite(exact_x) || !frame.shows_time(marker.time_s))
            continue;
        const double x = std::floor(exact_x) + 0.5; // a crisp one-pixel line
        painter.setPen(QPen(colour, 1.0, Qt::DashLine));
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        painter.setPen(colour);
        painter.drawText(QRectF(x + 3, top + 2 + row * LABEL_H, LABEL_W, LABEL_H),
                         Qt::AlignLeft | Qt::AlignVCenter, marker.label);
        row = 1 - row;
    }
    painter.restore();
}

} // namespace tavorin::graph
