#pragma once

#include "views/graph/graph_mapping.h"

#include <optional>

// One wheel step on the time axis: the arithmetic, free of widgets.
namespace tavorin::graph {

// Smallest view span as a share of the full range.
inline constexpr double MIN_SPAN_DIVISOR = 200.0;

// 0.8 for a positive (zoom-in) angle delta, 1.25 for a negative one; none for 0.
std::optional<double> zoom_factor(int angle_delta_y);

// Where the cursor's fractional x sits across the plot area of a widget `widget_w` wide, in
// [0, 1]; the margins clamp to the ends.
double cursor_ratio(double cursor_x, int widget_w);

// The view window after one wheel step on `current` inside `full`; none when the step is ignored
// (horizontal wheel, empty or reversed window, ranges that are not finite).
std::optional<TimeWindow> zoomed_window(const TimeWindow &current, const TimeWindow &full,
                                        int angle_delta_y, double cursor_x, int widget_w);

} // namespace tavorin::graph
