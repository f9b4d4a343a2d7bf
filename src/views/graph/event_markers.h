#pragma once

#include "views/graph/graph_mapping.h"

#include <QList>
#include <QString>

class QPainter;

// The flight's events on the graph: a vertical dashed line and a short label at each.
namespace tavorin::graph {

struct EventMarker {
    double time_s = 0.0;
    QString label;
};

// Markers inside the window only; labels alternate between two rows so neighbours do not
// overwrite each other.
void paint_event_markers(QPainter &painter, const GraphFrame &frame,
                         const QList<EventMarker> &markers);

} // namespace tavorin::graph
