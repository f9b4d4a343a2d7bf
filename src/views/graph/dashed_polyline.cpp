#include "views/graph/dashed_polyline.h"

#include "views/graph/finite_point.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double DASH_WIDTHS = 4.0;
constexpr double GAP_WIDTHS = 2.0;
// Largest sine of the turn at a vertex that is dropped from a dash.
constexpr double SAME_DIRECTION = 1e-6;

// Walks one unbroken polyline, cutting it where the pattern switches between dash and gap.
class Dasher {
public:
    Dasher(QList<QPolygonF> &dashes, double pen_width)
        : dashes_(dashes), pen_width_(pen_width), dash_(DASH_WIDTHS * pen_width),
          gap_(GAP_WIDTHS * pen_width)
    {
    }

    void start(QPointF point)
    {
        on_ = true;
        left_ = dash_;
        position_ = point;
        current_ = QPolygonF{point};
    }

    // A segment to `point` that stands for `original_length` of the original line.
    void line_to(QPointF point, double original_length)
    {
        const QPointF from = position_;
        const double length = QLineF(from, point).length();
        original_length = std::max(original_length, length);
        if (original_length > 0) {
            const double squeeze = length / original_length;
            if (gap_ * squeeze <= pen_width_)
                solid_to(point, original_length);
            else
                dashed_to(point, original_length);
        }
        if (on_)
            extend_dash(point);
        position_ = point;
    }

    void end()
    {
        if (on_ && current_.size() > 1)
            dashes_.append(current_);
        current_.clear();
    }

private:
    void dashed_to(QPointF point, double remaining)
    {
        QPointF at = position_;
        const QPointF step = (point - position_) / remaining; // per unit of original length
        while (remaining > left_) { // a dash or gap ends inside this segment
            at += step * left_;
            remaining -= left_;
            toggle(at);
        }
        left_ -= remaining;
    }

    // The whole segment is on; the pattern still advances by the original length.
    void solid_to(QPointF point, double remaining)
    {
        if (!on_)
            current_ = QPolygonF{position_};
        const double period = dash_ + gap_;
        remaining = std::fmod(remaining, period);
        while (remaining > left_) {
            remaining -= left_;
            on_ = !on_;
            left_ = on_ ? dash_ : gap_;
        }
        left_ -= remaining;
        if (!on_) { // the pattern is in a gap at the segment's end: the dash ends there
            extend_dash(point);
            dashes_.append(current_);
            current_.clear();
        }
    }

    // Appends `point` to the dash; a point that carries on the dash's last segment in the same
    // direction replaces the segment's end instead: the stroke, caps included, stays the same,
    // and each vertex costs Qt a join.
    void extend_dash(QPointF point)
    {
        const qsizetype size = current_.size();
        if (size >= 2) {
            const QPointF along = current_[size - 1] - current_[size - 2];
            const QPointF onward = point - current_[size - 1];
            const double cross = along.x() * onward.y() - along.y() * onward.x();
            const double lengths =
                std::sqrt(QPointF::dotProduct(along, along) * QPointF::dotProduct(onward, onward));
            if (QPointF::dotProduct(along, onward) > 0 &&
                std::abs(cross) <= SAME_DIRECTION * lengths) {
                current_[size - 1] = point;
                return;
            }
        }
        current_.append(point);
    }

    void toggle(QPointF at)
    {
        if (on_) {
            extend_dash(at);
            dashes_.append(current_);
            current_.clear();
            left_ = gap_;
        } else {
            current_ = QPolygonF{at};
            left_ = dash_;
        }
        on_ = !on_;
    }

    QList<QPolygonF> &dashes_;
    const double pen_width_;
    const double dash_;
    const double gap_;
    bool on_ = true;
    double left_ = 0.0; // original length left in the current dash or gap, pixels
    QPointF position_;
    QPolygonF current_; // the dash being built while on_
};

} // namespace

QList<QPolygonF> dash_polylines(const QList<QPointF> &points, double pen_width,
                                const QList<double> &arc_lengths)
{
    QList<QPolygonF> dashes;
    if (!(pen_width > 0))
        return dashes;
    const bool given_arcs = arc_lengths.size() == points.size();
    Dasher dasher(dashes, pen_width);
    bool broken = true;
    for (qsizetype k = 0; k < points.size(); ++k) {
        const QPointF &point = points[k];
        if (!is_finite(point)) {
            if (!broken)
                dasher.end();
            broken = true;
            continue;
        }
        if (broken)
            dasher.start(point);
        else
            dasher.line_to(point, given_arcs ? arc_lengths[k] - arc_lengths[k - 1] : 0.0);
        broken = false;
    }
    if (!broken)
        dasher.end();
    return dashes;
}

} // namespace tavorin::graph
