/*
 * Turns one wheel step into a new time window: the angle's sign picks the span factor, the
 * cursor's place across the plot picks the time to centre on, and the result is limited in span
 * and slid back inside the full range. No state is kept between calls.
 */
#include "views/graph/graph_zoom.h"

#include "views/graph/graph_style.h"

#include <algorithm>
#include <cmath>

namespace tavorin::graph {

std::optional<double> zoom_factor(int angle_delta_y)
{
    if (angle_delta_y == 0)
        return std::nullopt;
    return angle_delta_y > 0 ? 0.8 : 1.25;
}

double cursor_ratio(double cursor_x, int widget_w)
{
    const double plot_w = std::max(1, widget_w - LEFT_MARGIN - RIGHT_MARGIN);
    const double r = (cursor_x - LEFT_MARGIN) / plot_w;
    if (!(r > 0.0)) // also NaN
        return 0.0;
    return std::min(r, 1.0);
}

std::optional<TimeWindow> zoomed_window(const TimeWindow &current, const TimeWindow &full,
                                        int angle_delta_y, double cursor_x, int widget_w)
{
    const std::optional<double> factor = zoom_factor(angle_delta_y);
    if (!factor)
        return std::nullopt;
    const double a = current.start_t;
    const double b = current.end_t;
    const double span = b - a;
    const double full_span = full.end_t - full.start_t;
    // Written as !(b > a) so that a NaN bound is refused along with an empty or reversed window.
    if (!(b > a) || !std::isfinite(span) || !std::isfinite(full_span))
        return std::nullopt;

    const double centre = a + cursor_ratio(cursor_x, widget_w) * span;
    double new_span = span * *factor;
    new_span = std::max(new_span, full_span / MIN_SPAN_DIVISOR);
    new_span = std::min(new_span, full_span);

    double start = centre - new_span / 2;
    double end = centre + new_span / 2;
    // Sliding keeps the span: with both windows 0 to 100 and the cursor a quarter across, zooming
    // in gives −15 to 65, moved to 0 to 80.
    if (start < full.start_t) {
        const double shift = full.start_t - start;
        start += shift;
        end += shift;
    }
    if (end > full.end_t) {
        const double shift = end - full.end_t;
        start -= shift;
        end -= shift;
    }
    return TimeWindow{std::max(full.start_t, start), std::min(full.end_t, end)};
}

} // namespace tavorin::graph
