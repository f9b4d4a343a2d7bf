#pragma once

#include "views/graph/graph_mapping.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// The flight's events on the graph: a vertical dashed line and a short label at each.
namespace tavorin::graph {

struct EventMarker {
    double time_s = 0.0;
    QString label;
};

// Markers inside the window only, in the painter's font; labels are placed by
// event_label_boxes, clear of each other and of `kept_clear` (boxes drawn over the plot later).
void paint_event_markers(QPainter &painter, const GraphFrame &frame,
                         const QList<EventMarker> &markers, const QList<QRectF> &kept_clear = {});

} // namespace tavorin::graph
