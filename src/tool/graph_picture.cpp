#include "tool/graph_picture.h"

#include "views/graph/graph_mapping.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_series.h"
#include "views/graph/graph_style.h"
#include "views/graph/sample_search.h"

#include <QPainter>

namespace tavorin::tool {

QFont window_graph_font()
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Roboto"), QStringLiteral("sans-serif")});
    font.setPixelSize(15);
    return font;
}

QImage render_graph_picture(const QList<FlightRecord> &records, QSize size)
{
    QList<double> times;
    QList<double> altitudes;
    QList<double> velocities;
    QList<int> phases;
    times.reserve(records.size());
    altitudes.reserve(records.size());
    velocities.reserve(records.size());
    phases.reserve(records.size());
    for (const FlightRecord &record : records) {
        times.append(record.time_s);
        altitudes.append(record.altitude_m());
        velocities.append(record.velocity_ms_float());
        phases.append(record.phase);
    }

    // The widget's two steps: its cached static picture (opaque RGB32), then that picture
    // painted into the transparent ARGB32 image of the export.
    QImage static_picture(size, QImage::Format_RGB32);
    {
        QPainter painter(&static_picture);
        painter.setFont(window_graph_font());
        const std::optional<graph::TimeWindow> full = graph::full_time_range(times);
        const std::optional<graph::GraphFrame> frame = graph::make_frame(
            size, graph::drawing_window(full, full), graph::altitude_maximum(altitudes),
            graph::velocity_magnitude(velocities));
        if (times.isEmpty()) {
            graph::paint_empty_graph(painter, size);
        } else if (!frame) {
            painter.fillRect(QRect(QPoint(0, 0), size), QColor(graph::BACKGROUND_RGB));
        } else {
            const graph::GraphSeries series{times, altitudes, velocities, phases,
                                            graph::times_are_sorted(times)};
            graph::paint_static_graph(painter, *frame, series, graph::LineDetail::Automatic);
        }
    }
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(QPointF(0, 0), static_picture);
    painter.end();
    return picture;
}

} // namespace tavorin::tool
