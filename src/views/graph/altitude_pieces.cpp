/*
 * Turns a list of sample indices into coloured line pieces in widget coordinates. The walk keeps
 * the previous point, joins it to the next one and clips the result; with thinning it also
 * swallows the points that follow in the same pixel column and colour, replacing their zigzag with
 * one piece.
 */
#include "views/graph/altitude_pieces.h"

#include "views/graph/finite_point.h"
#include "views/graph/graph_style.h"

#include <cmath>
#include <optional>

namespace tavorin::graph {
namespace {

// Pieces are cut at this distance around the widget, far enough that their caps stay unseen.
constexpr double PIECE_GUARD = 16.0;
} // namespace

QList<ColouredPiece> altitude_pieces(const GraphFrame &frame, const GraphSeries &series,
                                     const QList<qsizetype> &samples, bool thinned)
{
    const QRectF guard(-PIECE_GUARD, -PIECE_GUARD, frame.width + 2 * PIECE_GUARD,
                       frame.height + 2 * PIECE_GUARD);
    const auto point_of = [&](qsizetype i) {
        return QPointF(frame.time_to_x(series.times[i]), frame.alt_to_y(series.altitudes[i]));
    };
    QList<ColouredPiece> pieces;
    pieces.reserve(samples.size());
    const auto add = [&](QPointF from, QPointF to, QRgb rgb) {
        if (const std::optional<QLineF> piece = clip_segment(QLineF(from, to), guard))
            pieces.append({*piece, rgb});
    };
    if (samples.isEmpty())
        return pieces;

    QPointF previous = point_of(samples.first());
    for (qsizetype k = 1; k < samples.size(); ++k) {
        const QPointF first = point_of(samples[k]);
        const QRgb rgb = phase_rgb(series.phase_at(samples[k]));
        add(previous, first, rgb);
        previous = first;
        // A point that is not finite opens no run. It is already stored as `previous`, so the
        // piece after it is dropped too and the gap stays visible.
        if (!thinned || !is_finite(first))
            continue;
        // The rest of this run: following points in the same column and colour.
        QPointF top = first;
        QPointF bottom = first;
        while (k + 1 < samples.size()) {
            const QPointF next = point_of(samples[k + 1]);
            if (!is_finite(next) || std::floor(next.x()) != std::floor(first.x()) ||
                phase_rgb(series.phase_at(samples[k + 1])) != rgb)
                break;
            if (next.y() < top.y())
                top = next;
            if (next.y() > bottom.y())
                bottom = next;
            // The next joining piece must start at the run's last point, not at its top or bottom.
            previous = next;
            ++k;
        }
        // Heights 10, 14, 8, 12 give one piece from 8 to 14; a level run needs none.
        if (top.y() != bottom.y())
            add(top, bottom, rgb);
    }
    return pieces;
}

} // namespace tavorin::graph
