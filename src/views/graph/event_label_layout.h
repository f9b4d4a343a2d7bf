#pragma once

#include "views/graph/graph_mapping.h"

#include <QList>
#include <QRectF>
#include <optional>

// Where the event labels go: beside their lines, in rows under the plot's top edge, clear of
// each other and of the boxes drawn over the plot (the comparison legend).
namespace tavorin::graph {

struct EventLabelText {
    double line_x = 0.0; // widget pixels
    double text_w = 0.0; // pixels
};

// One box per label, in the given order; earlier labels are placed first. A label sits right of
// its line, or left of it where the plot's right edge would cut it. Its row alternates between
// the top two from label to label; where that row is taken it takes the first free row from the
// top, so a label under the legend moves below it. None for a label with no free row in the plot.
QList<std::optional<QRectF>> event_label_boxes(const GraphFrame &frame,
                                               const QList<EventLabelText> &labels, double row_h,
                                               const QList<QRectF> &kept_clear);

} // namespace tavorin::graph
