#pragma once

#include "views/graph/graph_mapping.h"

#include <QString>

// The axis texts of the flight graph.
namespace tavorin::graph {

// Altitude at grid line k (0 bottom .. 5 top) in the frame's unit: "{value:.0f} m" or "... ft".
QString altitude_label(const GraphFrame &frame, int k);

// Velocity at grid line k (0 bottom .. 5 top) in the frame's unit, no unit: "{v:.0f}".
QString velocity_label(const GraphFrame &frame, int k);

// Decimals of the time ticks: one, or as many more as neighbouring ticks need to read
// differently (a short flight or a deep zoom).
inline constexpr int TIME_LABEL_DECIMALS = 1;
int time_label_decimals(const GraphFrame &frame);

// Time of tick j (0 left .. 6 right), no blank before the unit: "{t:.1f}s", with the frame's
// time_label_decimals.
QString time_label(const GraphFrame &frame, int j);

} // namespace tavorin::graph
