#pragma once

#include "views/graph/comparison_set.h"
#include "views/graph/graph_mapping.h"

#include <QList>
#include <QRectF>

#include <optional>

class QFontMetricsF;
class QPainter;

// The compared flights' events: a thin dashed vertical mark in the comparison's colour at each,
// its label in rows from the plot's bottom edge up (the shown flight's labels fill the rows
// from the top), clear of each other and of `kept_clear`.
namespace tavorin::graph {

// The label boxes, in the order of the comparisons and their events, for the events inside the
// window; none for a label without a free row.
QList<std::optional<QRectF>> comparison_event_label_boxes(const GraphFrame &frame,
                                                          const QList<ShownComparison> &shown,
                                                          double row_h,
                                                          const QList<QRectF> &kept_clear,
                                                          const QFontMetricsF &metrics);

void paint_comparison_events(QPainter &painter, const GraphFrame &frame,
                             const QList<ShownComparison> &shown,
                             const QList<QRectF> &kept_clear = {});

} // namespace tavorin::graph
