#pragma once

#include "views/graph/graph_mapping.h"
#include "views/graph/graph_series.h"

#include <QList>

// Which samples the altitude line and the velocity path pass through in one paint.
namespace tavorin::graph {

struct LineSamples {
    QList<qsizetype> altitude; // sample indices, in list order
    QList<qsizetype> velocity;
    qsizetype visible = 0; // samples whose time lies in the window, bounds included
    bool reduced = false;  // thinned to the first, lowest, highest and last per pixel column
};

// Which of the two lines a call is for; the other's list is left as it comes (a thinned one
// empty).
enum class LinePart { Both, Altitude, Velocity };

// All visible samples in list order; with `may_thin`, when more samples are visible than the
// plot has pixel columns, only those a column reduction keeps (per column and phase colour for
// the altitude line, per column for the velocity path).
LineSamples line_samples(const GraphFrame &frame, const GraphSeries &series, bool may_thin,
                         LinePart part = LinePart::Both);

// For each of the `kept` visible samples, the length of the velocity path through all visible
// samples from its start (or its last break at a value that is not finite) to that sample: a
// thinned path dashed along these lengths keeps its dashes where the full path has them.
QList<double> velocity_arc_lengths(const GraphFrame &frame, const GraphSeries &series,
                                   const QList<qsizetype> &kept);

} // namespace tavorin::graph
