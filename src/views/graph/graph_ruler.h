#pragma once

#include "views/graph/graph_mapping.h"

#include <QRectF>
#include <QString>
#include <optional>

class QFont;
class QPainter;

// The A/B ruler: two samples marked by Shift+click and what lies between them.
namespace tavorin::graph {

struct RulerMark {
    double time_s = 0.0;
    double altitude_m = 0.0;
};

struct Ruler {
    std::optional<RulerMark> a;
    std::optional<RulerMark> b;

    // The first mark sets A, the second B; a mark after B starts a new pair at A.
    void mark(const RulerMark &at);
    void clear();
    bool empty() const { return !a && !b; }
};

// The box's lines: Δt, Δh and the mean vertical speed from A to B (none over no time).
QString ruler_text(const RulerMark &a, const RulerMark &b, LengthUnit unit = LengthUnit::Metres);

// The box in the plot area's upper left corner.
QRectF ruler_box();
// The box grown, where `text` in `font` needs more room, to the text's size and margins.
QRectF ruler_box(const QFont &font, const QString &text);

// Each mark as a vertical line with its letter and a dot on the sample; with both, the box.
void paint_ruler(QPainter &painter, const GraphFrame &frame, const Ruler &ruler);

} // namespace tavorin::graph
