#pragma once

#include "views/graph/graph_mapping.h"
#include "views/graph/graph_series.h"

#include <QSize>

class QPainter;

// Drawing the static picture of the flight graph: everything but the hover marker and tooltip.
namespace tavorin::graph {

enum class LineDetail {
    // Every altitude piece and velocity point as given, however many share a pixel column.
    EveryPiece,
    // Where more samples are visible than the plot has pixel columns, runs of samples in one
    // column and phase colour are drawn through their first, lowest, highest and last point only.
    Automatic,
};

struct StaticPaintStats {
    qsizetype visible_samples = 0;
    qsizetype altitude_pieces = 0; // pieces handed to the painter
    qsizetype velocity_points = 0;
};

// The empty graph: background and the centred grey text, in the painter's font.
void paint_empty_graph(QPainter &painter, QSize size);

// Background, grid, labels, ticks, the altitude line and the velocity path, in the painter's
// font.
StaticPaintStats paint_static_graph(QPainter &painter, const GraphFrame &frame,
                                    const GraphSeries &series, LineDetail detail);

} // namespace tavorin::graph
