#include "views/graph/graph_labels.h"

#include "common/text_format.h"
#include "views/graph/graph_style.h"

namespace tavorin::graph {

QString altitude_label(const GraphFrame &frame, int k)
{
    return format_text("{:.0f} m", frame.altitude_max_m * k / (GRID_LINES - 1));
}

QString velocity_label(const GraphFrame &frame, int k)
{
    const double m = frame.velocity_magnitude_ms;
    return format_text("{:.0f}", -m + 2 * m * k / (GRID_LINES - 1));
}

QString time_label(const GraphFrame &frame, int j)
{
    return format_text("{:.1f}s", frame.tick_time(j));
}

} // namespace tavorin::graph
