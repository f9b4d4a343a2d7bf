#pragma once

#include "views/graph/graph_mapping.h"

#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

// The legend of a comparison: both flights by name and the difference of their apogees.
namespace tavorin::graph {

// "Δ apogee: −12.3 m (−2.0 %)": the shown flight's apogee less the compared one's, in metres
// and as a share of the compared one's (left out when that is not positive); "—" without both.
QString apogee_difference_text(std::optional<double> shown_apogee_m,
                               std::optional<double> compared_apogee_m);

// The legend box in the plot area's upper right corner.
QRectF overlay_legend_box(const GraphFrame &frame);

// Each name after a short stroke in its line's colour, then the difference line.
void paint_overlay_legend(QPainter &painter, const GraphFrame &frame, const QString &shown_name,
                          const QString &compared_name, const QString &difference);

} // namespace tavorin::graph
