/*
 * Works out how far a time window moves and where it may stop. drag_shift_s and key_shift_s give a
 * signed number of seconds, the form of shift that panned_window takes; it then holds the moved
 * window within the full range.
 */
#include "views/graph/graph_navigation.h"

#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

bool is_proper(const TimeWindow &window)
{
    return std::isfinite(window.start_t) && std::isfinite(window.end_t) &&
           window.end_t > window.start_t;
}

} // namespace

bool is_zoomed(const TimeWindow &current, const TimeWindow &full)
{
    return is_proper(current) && is_proper(full) &&
           current.end_t - current.start_t < full.end_t - full.start_t;
}

std::optional<TimeWindow> panned_window(const TimeWindow &current, const TimeWindow &full,
                                        double shift_s)
{
    if (!is_proper(current) || !is_proper(full) || !std::isfinite(shift_s))
        return std::nullopt;
    // A window longer than the full range shrinks to it; otherwise the clamp's lower bound would
    // exceed its upper one.
    const double span = std::min(current.end_t - current.start_t, full.end_t - full.start_t);
    // Moving 2 to 6 by 7 within 0 to 10 stops at a start of 6, giving 6 to 10.
    const double start = std::clamp(current.start_t + shift_s, full.start_t, full.end_t - span);
    // Adding the span can round to just past the full end, so the end is capped.
    return TimeWindow{start, std::min(full.end_t, start + span)};
}

double drag_shift_s(const TimeWindow &current, double drag_px, int plot_w)
{
    if (plot_w <= 0)
        return 0.0;
    // Dragging 50 pixels right across a 500 pixel plot with a 20 second window gives -2 seconds.
    return -drag_px / plot_w * (current.end_t - current.start_t);
}

double key_shift_s(const TimeWindow &current, bool later)
{
    const double step = (current.end_t - current.start_t) / 10.0;
    return later ? step : -step;
}

} // namespace tavorin::graph
