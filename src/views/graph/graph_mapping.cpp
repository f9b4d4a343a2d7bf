/*
 * Works out the graph's scales from the samples and maps between values and widget pixels. The
 * range and maximum functions skip values that are not finite and keep the scales at 1.0 or more,
 * drawing_window widens an empty window, and make_frame refuses a size without a plot area. The
 * frame's mappings divide by these numbers without checking them, so they rely on those steps
 * having come first.
 */
#include "views/graph/graph_mapping.h"

#include "views/graph/graph_style.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavorin::graph {
namespace {

constexpr double TOOLTIP_W = 160.0;
constexpr double TOOLTIP_H = 70.0;
constexpr double TOOLTIP_GAP_X = 12.0;
constexpr double TOOLTIP_GAP_Y = 4.0;
constexpr double TOOLTIP_INSET = 10.0;

} // namespace

std::optional<TimeWindow> full_time_range(const QList<double> &times)
{
    std::optional<TimeWindow> range;
    for (const double t : times) {
        if (!std::isfinite(t))
            continue;
        // The first finite time seeds both ends, so the times 3, NaN, 1 give the range 1 to 3.
        if (!range)
            range = TimeWindow{t, t};
        range->start_t = std::min(range->start_t, t);
        range->end_t = std::max(range->end_t, t);
    }
    return range;
}

double altitude_maximum(const QList<double> &altitudes_m)
{
    // Starting at 1.0 keeps the divisor in alt_to_y above zero for a list that is empty or has
    // only negative altitudes.
    double maximum = 1.0;
    for (const double a : altitudes_m) {
        if (std::isfinite(a))
            maximum = std::max(maximum, a);
    }
    return maximum;
}

double velocity_magnitude(const QList<double> &velocities_ms)
{
    double magnitude = 1.0;
    for (const double v : velocities_ms) {
        if (std::isfinite(v))
            magnitude = std::max(magnitude, std::abs(v));
    }
    return magnitude;
}

TimeWindow drawing_window(const std::optional<TimeWindow> &view,
                          const std::optional<TimeWindow> &full)
{
    TimeWindow window = view ? *view : (full ? *full : TimeWindow{});
    // Written as a negation so that a NaN end is caught too, since comparisons with NaN are false.
    if (!(window.end_t > window.start_t))
        window.end_t = window.start_t + 1.0;
    return window;
}

std::optional<int> whole_pixel(double value)
{
    // The limits lie one beyond int's range because the cast drops the fraction: 2147483647.9
    // still fits, 2147483648.0 does not. Casting a value that does not fit is undefined, so the
    // test must come first.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int>::min()) - 1.0 ||
        value >= double(std::numeric_limits<int>::max()) + 1.0)
        return std::nullopt;
    return static_cast<int>(value);
}

int GraphFrame::grid_y(int k) const
{
    // A double, so that the division below keeps its fraction until the final cast.
    const double h = plot_h();
    return static_cast<int>(TOP_MARGIN + h - h * k / (GRID_LINES - 1));
}

double GraphFrame::tick_time(int j) const
{
    // Ticks divide the window evenly: a window from 10 to 16 has its seven ticks one second apart.
    return window.start_t + (window.end_t - window.start_t) * j / (TIME_TICKS - 1);
}

double GraphFrame::hover_time(int x) const
{
    // The inverse of time_to_x. An x outside the plot gives a time outside the window.
    return window.start_t + double(x - LEFT_MARGIN) / plot_w() * (window.end_t - window.start_t);
}

std::optional<GraphFrame> make_frame(QSize size, const TimeWindow &window, double altitude_max_m,
                                     double velocity_magnitude_ms)
{
    // The unit is not set here and stays at metres until the caller changes it.
    GraphFrame frame{size.width(), size.height(), window, altitude_max_m, velocity_magnitude_ms};
    if (frame.plot_w() <= 0 || frame.plot_h() <= 0)
        return std::nullopt;
    return frame;
}

std::optional<QLineF> clip_segment(const QLineF &segment, const QRectF &bounds)
{
    // Liang-Barsky: the segment is p1 + u * (p2 - p1) for u in [0, 1].
    const double x1 = segment.x1();
    const double y1 = segment.y1();
    const double dx = segment.x2() - x1;
    const double dy = segment.y2() - y1;
    // Testing the differences also rejects an infinite second end, and finite ends so far apart
    // that subtracting them overflows.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    double u_in = 0.0;
    double u_out = 1.0;
    // One entry each for the left, right, top and bottom edge. A negative p means the segment runs
    // inward across that edge, a positive p outward; a negative q means its start lies outside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - bounds.left(), bounds.right() - x1, y1 - bounds.top(),
                         bounds.bottom() - y1};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this edge: it is either wholly outside, or the edge does
        // not limit it.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return std::nullopt;
            continue;
        }
        // For x from -10 to 30 in bounds 0 to 20, the left edge gives -10 / -40 = 0.25 and the
        // right edge 30 / 40 = 0.75, which leaves x from 0 to 20.
        const double u = q[k] / p[k];
        if (p[k] < 0.0)
            u_in = std::max(u_in, u);
        else
            u_out = std::min(u_out, u);
        if (u_in > u_out)
            return std::nullopt;
    }
    // An uncut segment is returned as it came, free of rounding from the formula below.
    if (u_in == 0.0 && u_out == 1.0)
        return segment;
    return QLineF(x1 + u_in * dx, y1 + u_in * dy, x1 + u_out * dx, y1 + u_out * dy);
}

QRectF tooltip_box(QPointF marker, QSize size)
{
    // Right of the marker and above it: a marker at (100, 200) gets a box from x 112 to 272 and y
    // 126 to 196.
    QRectF box(marker.x() + TOOLTIP_GAP_X, marker.y() - TOOLTIP_GAP_Y - TOOLTIP_H, TOOLTIP_W,
               TOOLTIP_H);
    if (box.right() > size.width() - TOOLTIP_INSET)
        box.moveRight(size.width() - TOOLTIP_INSET);
    if (box.left() < TOOLTIP_INSET)
        box.moveLeft(TOOLTIP_INSET);
    if (box.top() < TOOLTIP_INSET)
        box.moveTop(TOOLTIP_INSET);
    if (box.bottom() > size.height() - TOOLTIP_INSET)
        box.moveBottom(size.height() - TOOLTIP_INSET);
    return box;
}

} // namespace tavorin::graph
