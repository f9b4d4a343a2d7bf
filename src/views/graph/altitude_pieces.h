#pragma once

#include "views/graph/graph_mapping.h"
#include "views/graph/graph_series.h"

#include <QLineF>
#include <QList>
#include <QRgb>

// The straight pieces of the altitude line, each in the colour of its end sample's phase.
namespace tavorin::graph {

struct ColouredPiece {
    QLineF line;
    QRgb rgb = 0;
};

// The pieces between neighbouring `samples` (indices in list order), cut to the widget and a
// margin around it; pieces with an end that is not finite are left out.
//
// With `thinned`, the samples are those a column reduction kept: runs of up to four points in
// one pixel column and colour. Such a run becomes its joining piece and one piece over its
// whole height, which covers the pixels of the run's zigzag under a pen three pixels wide.
QList<ColouredPiece> altitude_pieces(const GraphFrame &frame, const GraphSeries &series,
                                     const QList<qsizetype> &samples, bool thinned);

} // namespace tavorin::graph
