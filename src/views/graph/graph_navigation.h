#pragma once

#include "views/graph/graph_mapping.h"

#include <optional>

// Moving a zoomed view along the time axis by keys and by dragging: the arithmetic, free of
// widgets.
namespace tavorin::graph {

// True when `current` is a proper part of `full` (both ordered and finite).
bool is_zoomed(const TimeWindow &current, const TimeWindow &full);

// `current` moved by `shift_s` (later for positive), kept inside `full` at its own span; none
// for windows that are empty, reversed or not finite, or a shift that is not finite.
std::optional<TimeWindow> panned_window(const TimeWindow &current, const TimeWindow &full,
                                        double shift_s);

// The shift of a drag by `drag_px` pixels to the right across a plot `plot_w` pixels wide: the
// picture follows the pointer, so the window moves the other way.
double drag_shift_s(const TimeWindow &current, double drag_px, int plot_w);

// The shift of one arrow-key step: a tenth of the window, later for `later`.
double key_shift_s(const TimeWindow &current, bool later);

} // namespace tavorin::graph
