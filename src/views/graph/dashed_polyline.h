#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

// Splitting a polyline into the dashes of Qt::DashLine (4 widths on, 2 off), so each dash can be
// drawn as a small solid polyline with the pen's caps and joins: a long dashed path is far slower
// for Qt to fill in one piece, and looks the same.
namespace tavorin::graph {

// The dashes of `points` for a pen `pen_width` wide. A point that is not finite breaks the line,
// and the pattern starts afresh after each break, as Qt starts it afresh on each subpath.
//
// When the polyline stands for a longer original line (a thinned one), `arc_lengths` gives for
// each point the length of the original line from its last break to that point; the pattern
// then runs along the original's length, squeezed into each segment, so the dashes keep the
// places they have on the original. A segment squeezed so much that its gaps would vanish under
// the pen's caps is drawn solid. Empty `arc_lengths` measures the polyline itself.
QList<QPolygonF> dash_polylines(const QList<QPointF> &points, double pen_width,
                                const QList<double> &arc_lengths = {});

} // namespace tavorin::graph
