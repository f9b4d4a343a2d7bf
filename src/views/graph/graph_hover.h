#pragma once

#include "views/graph/graph_mapping.h"
#include "views/graph/graph_series.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QFont;
class QPainter;

// The hover marker and tooltip: what they show and where, then drawing them.
namespace tavorin::graph {

using PhaseNameLookup = QString (*)(int phase);

// The phase's display name; its code as decimal text when the look-up fails or gives nothing.
QString phase_text(int phase, PhaseNameLookup lookup);

// The tooltip's four lines, altitude and velocity in `unit`.
QString tooltip_text(double time_s, double altitude_m, double velocity_ms,
                     const QString &phase_name, LengthUnit unit = LengthUnit::Metres);

struct HoverLook {
    qsizetype sample = 0;
    QPointF marker; // centre, fractional widget pixels
    QRectF box;
    QString text;
};

// The look of a hover at `hover` (widget pixels); none when the hover x lies outside the plot
// area's width, no sample is visible, or the nearest sample cannot be placed.
std::optional<HoverLook> hover_look(const GraphFrame &frame, const GraphSeries &series,
                                    QPoint hover, qsizetype visible_samples,
                                    PhaseNameLookup lookup);

// Grows the box where its text, drawn in `font`, is wider or taller than the box (a long phase
// name, a large system font), keeping its left and bottom edges where it can and the box inside
// a widget of `size` by the same moves as the tooltip's placement.
void fit_tooltip_to_text(HoverLook &look, const QFont &font, QSize size);

void paint_hover_look(QPainter &painter, const HoverLook &look, QSize size);

// The whole pixels paint_hover_look may touch.
QRect hover_look_bounds(const HoverLook &look);

} // namespace tavorin::graph
