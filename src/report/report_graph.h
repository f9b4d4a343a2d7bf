#pragma once

#include "report/report_input.h"

#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace tavorin::report {

// The graph's picture on a page: the window's static graph (no hover, no cursor) drawn as
// vectors into `target`, its events marked, the comparisons laid over it with their events and
// legend, and around it the axis titles; every length and speed in `input.unit`. Returns the
// lines under it: one per comparison drawn with its Δ apogee.
QStringList paint_report_graph(QPainter &painter, const QRectF &target,
                               const FlightReportInput &input);

// The height paint_report_graph fills when given `width`.
double report_graph_height(double width);

// The phase colour key of the phases the flight passes through, in code order, drawn in one
// row from `top_left` across `width`; returns its height.
double paint_phase_key(QPainter &painter, QPointF top_left, double width,
                       const QList<FlightRecord> &records, bool painting = true);

} // namespace tavorin::report
