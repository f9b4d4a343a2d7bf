/*
 * Draws flight records into an image by driving the graph widget's state by hand: samples and unit
 * go in first, then a frame is computed for the size, and the picture cached in the state is
 * copied onto the result.
 */
#include "tool/graph_picture.h"

#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/graph_widget_state.h"
#include "views/graph_samples.h"

#include <QPainter>

namespace tavorin::tool {

QImage render_graph_picture(const QList<FlightRecord> &records, QSize size, const QFont &font,
                            LengthUnit unit)
{
    const GraphSamples samples = graph_samples(records);

    // The widget's state and paint steps: its cached static picture (opaque RGB32), painted
    // into the transparent ARGB32 image of its PNG export.
    graph::GraphWidgetState state;
    state.set_samples(samples.times_s, samples.altitudes_m, samples.velocities_ms, samples.phases);
    state.set_unit(unit);
    QImage picture(size, QImage::Format_ARGB32);
    // QImage is null for an empty size or a failed allocation, so callers must test the result
    // with isNull().
    if (picture.isNull())
        return picture;
    // A new QImage starts with uninitialised pixels.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    const std::optional<graph::GraphFrame> frame = state.frame(size);
    if (samples.times_s.isEmpty()) {
        graph::paint_empty_graph(painter, size);
    } else if (!frame) {
        // Samples exist but this size gave no frame, so only the background is painted.
        painter.fillRect(QRect(QPoint(0, 0), size), QColor(graph::BACKGROUND_RGB));
    } else {
        state.refresh_static_picture(*frame, 1.0, font);
        painter.drawImage(QPointF(0, 0), state.static_picture);
    }
    painter.end();
    return picture;
}

} // namespace tavorin::tool
