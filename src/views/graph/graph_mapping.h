#pragma once

#include "views/graph/graph_style.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <optional>

#include "common/length_unit.h"

// The flight graph's pure arithmetic: scales over all samples and the mappings from values to
// fractional widget pixels.
namespace tavorin::graph {

struct TimeWindow {
    double start_t = 0.0;
    double end_t = 0.0;
};

// Smallest and largest finite time; none when no time is finite.
std::optional<TimeWindow> full_time_range(const QList<double> &times);

// The largest finite altitude, at least 1.0 (metres).
double altitude_maximum(const QList<double> &altitudes_m);

// The largest finite |velocity|, at least 1.0 (metres per second).
double velocity_magnitude(const QList<double> &velocities_ms);

// The time window a paint draws: the view window, else the full range, else [0, 0]; a window
// that is empty or reversed is widened to one second.
TimeWindow drawing_window(const std::optional<TimeWindow> &view,
                          const std::optional<TimeWindow> &full);

// Truncation toward zero to a whole pixel; none for values that are not finite or do not fit.
std::optional<int> whole_pixel(double value);

// The scales of one paint over a widget of width x height pixels.
struct GraphFrame {
    int width = 0;
    int height = 0;
    TimeWindow window;
    double altitude_max_m = 1.0;
    double velocity_magnitude_ms = 1.0;
    LengthUnit unit = LengthUnit::Metres; // of the texts; the scales stay in metres

    int plot_w() const { return width - LEFT_MARGIN - RIGHT_MARGIN; }
    int plot_h() const { return height - TOP_MARGIN - BOTTOM_MARGIN; }
    double time_to_x(double time_s) const
    {
        return LEFT_MARGIN + (time_s - window.start_t) / (window.end_t - window.start_t) * plot_w();
    }
    double alt_to_y(double altitude_m) const
    {
        const double h = plot_h();
        return TOP_MARGIN + h - altitude_m / altitude_max_m * h;
    }
    double vel_to_y(double velocity_ms) const
    {
        const double h = plot_h();
        const double vmin = -velocity_magnitude_ms;
        const double vmax = velocity_magnitude_ms;
        return TOP_MARGIN + h - (velocity_ms - vmin) / (vmax - vmin) * h;
    }
    bool shows_time(double time_s) const
    {
        return time_s >= window.start_t && time_s <= window.end_t;
    }

    // Height of grid line k (0 bottom .. 5 top), truncated to a whole pixel.
    int grid_y(int k) const;
    // Time of tick j (0 left .. 6 right).
    double tick_time(int j) const;
    // Target time of a hover at widget x.
    double hover_time(int x) const;
};

// The frame of a widget of `size`; none when it is too small for a plot area.
std::optional<GraphFrame> make_frame(QSize size, const TimeWindow &window, double altitude_max_m,
                                     double velocity_magnitude_ms);

// The part of `segment` inside `bounds`; none when no part is inside or an end is not finite.
std::optional<QLineF> clip_segment(const QLineF &segment, const QRectF &bounds);

// The tooltip box beside a marker centre, moved (never resized) to stay 10 pixels inside a widget
// of `size`; later moves win over earlier ones.
QRectF tooltip_box(QPointF marker, QSize size);

} // namespace tavorin::graph
