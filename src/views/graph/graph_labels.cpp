/*
 * Formats the axis texts from a frame's scales. Altitude and velocity share the grid line index,
 * running from zero to the altitude maximum and from minus to plus the velocity magnitude. Values
 * are worked out in metres first and converted to the frame's unit last.
 */
#include "views/graph/graph_labels.h"

#include "common/text_format.h"
#include "views/graph/graph_style.h"
#include "views/separating_decimals.h"

namespace tavorin::graph {

QString altitude_label(const GraphFrame &frame, int k)
{
    return format_text("{:.0f} {}",
                       in_unit(frame.unit, frame.altitude_max_m * k / (GRID_LINES - 1)),
                       length_symbol(frame.unit));
}

QString velocity_label(const GraphFrame &frame, int k)
{
    const double m = frame.velocity_magnitude_ms;
    // With m = 100 the six lines read -100, -60, -20, 20, 60 and 100, so no grid line stands for
    // zero.
    return format_text("{:.0f}", in_unit(frame.unit, -m + 2 * m * k / (GRID_LINES - 1)));
}

int time_label_decimals(const GraphFrame &frame)
{
    return separating_decimals(
        TIME_TICKS, [&frame](qsizetype j) { return frame.tick_time(static_cast<int>(j)); },
        TIME_LABEL_DECIMALS);
}

QString time_label(const GraphFrame &frame, int j)
{
    return format_text("{:.{}f}s", frame.tick_time(j), time_label_decimals(frame));
}

} // namespace tavorin::graph
