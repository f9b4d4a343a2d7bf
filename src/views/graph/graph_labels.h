#pragma once

#include "views/graph/graph_mapping.h"

#include <QString>

// The axis texts of the flight graph.
namespace tavorin::graph {

// Altitude at grid line k (0 bottom .. 5 top): "{value:.0f} m".
QString altitude_label(const GraphFrame &frame, int k);

// Velocity at grid line k (0 bottom .. 5 top), no unit: "{v:.0f}".
QString velocity_label(const GraphFrame &frame, int k);

// Time of tick j (0 left .. 6 right), no blank before the unit: "{t:.1f}s".
QString time_label(const GraphFrame &frame, int j);

} // namespace tavorin::graph
