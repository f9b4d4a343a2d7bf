#include "views/graph/graph_overlay.h"

#include "common/text_format.h"
#include "views/graph/dashed_polyline.h"
#include "views/graph/graph_style.h"
#include "views/graph/line_samples.h"
#include "views/graph/sample_search.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double OVERLAY_PEN_WIDTH = 1.0;
constexpr double TOOLTIP_LINE_H = 16.0;
constexpr double TOOLTIP_INSET = 10.0;

const QList<int> NO_PHASES;

// Polylines through the points, broken where a point is not finite.
QList<QPolygonF> unbroken_runs(const QList<QPointF> &points)
{
    QList<QPolygonF> runs;
    QPolygonF run;
    for (const QPointF &point : points) {
        if (std::isfinite(point.x()) && std::isfinite(point.y())) {
            run.append(point);
            continue;
        }
        if (run.size() >= 2)
            runs.append(run);
        run.clear();
    }
    if (run.size() >= 2)
        runs.append(run);
    return runs;
}

} // namespace

GraphSeries OverlaySeries::series() const
{
    return {times, altitudes, velocities, NO_PHASES, times_sorted};
}

std::optional<double> shown_lift_off_time(const GraphSeries &shown)
{
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.phase_at(i) == 2 && std::isfinite(shown.times[i]))
            return shown.times[i];
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.altitudes[i] > 1.0 && std::isfinite(shown.times[i]))
            return shown.times[i];
    }
    return std::nullopt;
}

std::optional<double> highest_altitude(const QList<double> &altitudes_m)
{
    std::optional<double> highest;
    for (const double altitude : altitudes_m) {
        if (std::isfinite(altitude) && (!highest || altitude > *highest))
            highest = altitude;
    }
    return highest;
}

OverlaySeries aligned_overlay(const QString &name, const QList<double> &times,
                              const QList<double> &altitudes, const QList<double> &velocities,
                              std::optional<double> overlay_lift_off_s,
                              std::optional<double> shown_lift_off_s)
{
    OverlaySeries overlay;
    overlay.name = name;
    const qsizetype count = std::min(times.size(), altitudes.size());
    const double shift_s =
        overlay_lift_off_s && shown_lift_off_s ? *shown_lift_off_s - *overlay_lift_off_s : 0.0;
    overlay.times.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        overlay.times.append(times[i] + shift_s);
    overlay.altitudes = altitudes.first(count);
    if (!velocities.isEmpty())
        overlay.velocities = velocities.first(std::min(count, velocities.size()));
    overlay.times_sorted = times_are_sorted(overlay.times);
    overlay.apogee_m = highest_altitude(overlay.altitudes);
    return overlay;
}

std::optional<double> overlay_altitude_at(const OverlaySeries &overlay, double time_s)
{
    const QList<double> &times = overlay.times;
    if (times.isEmpty() || !std::isfinite(time_s))
        return std::nullopt;
    if (!overlay.times_sorted) {
        const std::optional<qsizetype> nearest = nearest_sample(times, false, time_s);
        return nearest ? std::optional(overlay.altitudes[*nearest]) : std::nullopt;
    }
    if (time_s < times.first() || time_s > times.last())
        return std::nullopt;
    const auto after = std::lower_bound(times.cbegin(), times.cend(), time_s);
    const qsizetype j = after - times.cbegin();
    if (times[j] == time_s || j == 0)
        return overlay.altitudes[j];
    const double t0 = times[j - 1];
    const double share = (time_s - t0) / (times[j] - t0);
    return overlay.altitudes[j - 1] + share * (overlay.altitudes[j] - overlay.altitudes[j - 1]);
}

void add_overlay_tooltip_line(HoverLook &look, std::optional<double> overlay_altitude_m, QSize size,
                              const QString &caption, LengthUnit unit)
{
    look.text += overlay_altitude_m
                     ? format_text("\n{}: {:.2f} {}", caption, in_unit(unit, *overlay_altitude_m),
                                   length_symbol(unit))
                     : format_text("\n{}: —", caption);
    look.box.setTop(look.box.top() - TOOLTIP_LINE_H);
    if (look.box.top() < TOOLTIP_INSET)
        look.box.moveTop(TOOLTIP_INSET);
    if (look.box.bottom() > size.height() - TOOLTIP_INSET)
        look.box.moveBottom(size.height() - TOOLTIP_INSET);
}

namespace {

bool same_frame(const GraphFrame &a, const GraphFrame &b)
{
    return a.width == b.width && a.height == b.height && a.window.start_t == b.window.start_t &&
           a.window.end_t == b.window.end_t && a.altitude_max_m == b.altitude_max_m &&
           a.velocity_magnitude_ms == b.velocity_magnitude_ms;
}

void fill_line_cache(OverlayLineCache &cache, const GraphFrame &frame, const OverlaySeries &overlay,
                     const GraphSeries &series)
{
    cache.frame = frame;
    cache.samples = line_samples(frame, series, true);
    cache.velocity_kept.clear();
    cache.velocity_arcs.clear();
    if (overlay.velocities.isEmpty() || cache.samples.visible < 2)
        return;
    for (const qsizetype i : cache.samples.velocity) { // samples beyond the velocities have none
        if (i < overlay.velocities.size())
            cache.velocity_kept.append(i);
    }
    if (cache.samples.reduced)
        cache.velocity_arcs = velocity_arc_lengths(frame, series, cache.velocity_kept);
}

} // namespace

void paint_overlay(QPainter &painter, const GraphFrame &frame, const OverlaySeries &overlay,
                   QRgb rgb, Qt::PenStyle altitude_style, OverlayLineCache *cache)
{
    const GraphSeries series = overlay.series();
    OverlayLineCache own;
    OverlayLineCache &lines = cache ? *cache : own;
    if (!lines.frame || !same_frame(*lines.frame, frame))
        fill_line_cache(lines, frame, overlay, series);
    const LineSamples &samples = lines.samples;
    if (samples.visible < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    QPen pen(QColor(rgb), OVERLAY_PEN_WIDTH, altitude_style, Qt::FlatCap, Qt::RoundJoin);
    painter.setPen(pen);

    QList<QPointF> points;
    points.reserve(samples.altitude.size());
    for (const qsizetype i : samples.altitude)
        points.append({frame.time_to_x(series.times[i]), frame.alt_to_y(series.altitudes[i])});
    for (const QPolygonF &run : unbroken_runs(points))
        painter.drawPolyline(run);

    if (!overlay.velocities.isEmpty()) {
        pen.setStyle(Qt::SolidLine); // the velocity line makes its own dashes
        painter.setPen(pen);
        const QList<qsizetype> &kept = lines.velocity_kept;
        QList<QPointF> velocity_points;
        velocity_points.reserve(kept.size());
        for (const qsizetype i : kept)
            velocity_points.append(
                {frame.time_to_x(series.times[i]), frame.vel_to_y(overlay.velocities[i])});
        QList<QLineF> straight;
        for (const QPolygonF &dash :
             dash_polylines(velocity_points, OVERLAY_PEN_WIDTH, lines.velocity_arcs)) {
            if (dash.size() == 2)
                straight.append(QLineF(dash[0], dash[1]));
            else
                painter.drawPolyline(dash);
        }
        painter.drawLines(straight);
    }
    painter.restore();
}

} // namespace tavorin::graph
