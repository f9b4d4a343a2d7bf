#include "views/graph/graph_widget_state.h"

#include "flight/flight_phases.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/overlay_legend.h"
#include "views/graph/sample_search.h"

#include <QPainter>
#include <algorithm>
#include <future>

namespace tavorin::graph {
namespace {

// From this many samples on, a comparison's lines are worked out on a thread of their own.
constexpr qsizetype BESIDE_SAMPLES = 100'000;

} // namespace

void GraphWidgetState::set_samples(const QList<double> &new_times,
                                   const QList<double> &new_altitudes,
                                   const QList<double> &new_velocities,
                                   const QList<int> &new_phases)
{
    const qsizetype count = std::min(new_times.size(), new_altitudes.size());
    times = new_times;
    altitudes = new_altitudes;
    if (times.size() != count) // resizing would detach a shared copy even at equal size
        times.resize(count);
    if (altitudes.size() != count)
        altitudes.resize(count);
    velocities = new_velocities.isEmpty() ? QList<double>(count, 0.0) : new_velocities;
    phases = new_phases;
    summary = summarise_series(times, altitudes, velocities, phases);
    times_sorted = summary.times_sorted;
    event_markers.clear();
    ruler.clear();
    align_overlay();
    derive_scales();
}

void GraphWidgetState::set_overlay(const QString &name, const QList<double> &overlay_times,
                                   const QList<double> &overlay_altitudes,
                                   const QList<double> &overlay_velocities,
                                   std::optional<double> lift_off_s)
{
    overlay_source = aligned_overlay(name, overlay_times, overlay_altitudes, overlay_velocities,
                                     std::nullopt, std::nullopt);
    overlay_lift_off_s = lift_off_s;
    align_overlay();
    derive_scales();
}

void GraphWidgetState::clear_overlay()
{
    overlay_source = OverlaySeries();
    overlay_lift_off_s.reset();
    overlay.reset();
    derive_scales();
}

void GraphWidgetState::set_event_markers(const QList<EventMarker> &markers)
{
    event_markers = markers;
    static_picture_stale = true;
}

void GraphWidgetState::set_events_shown(bool shown)
{
    if (events_shown == shown)
        return;
    events_shown = shown;
    static_picture_stale = true;
}

void GraphWidgetState::align_overlay()
{
    if (overlay_source.times.isEmpty()) {
        overlay.reset();
        return;
    }
    const std::optional<double> shown_lift_off_s = shown_lift_off_time(series());
    overlay = shifted_overlay(overlay_source, overlay_lift_off_s && shown_lift_off_s
                                                  ? *shown_lift_off_s - *overlay_lift_off_s
                                                  : 0.0);
}

void GraphWidgetState::derive_scales()
{
    std::optional<TimeWindow> full = summary.time_range;
    altitude_max_m = summary.altitude_max_m;
    velocity_magnitude_ms = summary.velocity_magnitude_ms;
    if (overlay && !times.isEmpty()) {
        if (const std::optional<TimeWindow> second = overlay->summary.time_range) {
            full = full ? TimeWindow{std::min(full->start_t, second->start_t),
                                     std::max(full->end_t, second->end_t)}
                        : second;
        }
        altitude_max_m = std::max(altitude_max_m, overlay->summary.altitude_max_m);
        velocity_magnitude_ms =
            std::max(velocity_magnitude_ms, overlay->summary.velocity_magnitude_ms);
    }
    full_min_t = full ? std::optional<double>(full->start_t) : std::nullopt;
    full_max_t = full ? std::optional<double>(full->end_t) : std::nullopt;
    view_min_t = full_min_t;
    view_max_t = full_max_t;
    static_picture_stale = true;
}

GraphSeries GraphWidgetState::series() const
{
    return {times, altitudes, velocities, phases, times_sorted, &summary};
}

std::optional<TimeWindow> GraphWidgetState::full_range() const
{
    if (!full_min_t || !full_max_t)
        return std::nullopt;
    return TimeWindow{*full_min_t, *full_max_t};
}

std::optional<TimeWindow> GraphWidgetState::view_window() const
{
    if (!view_min_t || !view_max_t)
        return std::nullopt;
    return TimeWindow{*view_min_t, *view_max_t};
}

bool GraphWidgetState::set_view_window(const std::optional<TimeWindow> &window)
{
    const std::optional<double> start = window ? std::optional(window->start_t) : std::nullopt;
    const std::optional<double> end = window ? std::optional(window->end_t) : std::nullopt;
    if (start == view_min_t && end == view_max_t)
        return false;
    view_min_t = start;
    view_max_t = end;
    static_picture_stale = true;
    return true;
}

std::optional<GraphFrame> GraphWidgetState::frame(QSize widget_size) const
{
    if (times.isEmpty())
        return std::nullopt;
    return make_frame(widget_size, drawing_window(view_window(), full_range()), altitude_max_m,
                      velocity_magnitude_ms);
}

std::optional<HoverLook> GraphWidgetState::hover_look_in(const GraphFrame &frame,
                                                         const QFont &font) const
{
    if (!hover_pos)
        return std::nullopt;
    std::optional<HoverLook> look = hover_look(frame, series(), *hover_pos, static_visible_samples,
                                               &FlightPhases::get_phase_name);
    if (look && overlay)
        add_overlay_tooltip_line(*look, overlay_altitude_at(*overlay, times[look->sample]),
                                 QSize(frame.width, frame.height));
    if (look)
        fit_tooltip_to_text(*look, font, QSize(frame.width, frame.height));
    return look;
}

std::optional<RulerMark> GraphWidgetState::ruler_mark_at(const GraphFrame &frame, int x) const
{
    if (x < LEFT_MARGIN || x > LEFT_MARGIN + frame.plot_w())
        return std::nullopt;
    const std::optional<qsizetype> nearest =
        nearest_sample(times, times_sorted, frame.hover_time(x));
    if (!nearest)
        return std::nullopt;
    return RulerMark{times[*nearest], altitudes[*nearest]};
}

bool GraphWidgetState::static_picture_current(const GraphFrame &frame,
                                              qreal device_pixel_ratio) const
{
    const QSize pixels = (QSizeF(frame.width, frame.height) * device_pixel_ratio).toSize();
    return !static_picture_stale && static_picture.size() == pixels &&
           static_picture.devicePixelRatio() == device_pixel_ratio;
}

void GraphWidgetState::refresh_static_picture(const GraphFrame &frame, qreal device_pixel_ratio,
                                              const QFont &font)
{
    if (static_picture_current(frame, device_pixel_ratio))
        return;
    const QSize pixels = (QSizeF(frame.width, frame.height) * device_pixel_ratio).toSize();
    if (static_picture.size() != pixels) // opaque: blits without blending
        static_picture = QImage(pixels, QImage::Format_RGB32);
    static_picture.setDevicePixelRatio(device_pixel_ratio);
    // A long comparison's lines are worked out on another thread while this one paints.
    std::future<OverlayLines> overlay_work;
    if (overlay) {
        const OverlaySeries &second = *overlay;
        overlay_work = std::async(second.times.size() >= BESIDE_SAMPLES ? std::launch::async
                                                                        : std::launch::deferred,
                                  [&frame, &second] { return overlay_lines(frame, second); });
    }
    QPainter painter(&static_picture);
    painter.setFont(font);
    const StaticPaintStats stats =
        paint_static_graph(painter, frame, series(), LineDetail::Automatic);
    static_visible_samples = stats.visible_samples;
    if (events_shown) {
        QList<QRectF> kept_clear;
        if (overlay)
            kept_clear.append(overlay_legend_box(frame));
        paint_event_markers(painter, frame, event_markers, kept_clear);
    }
    if (overlay) {
        paint_overlay_lines(painter, overlay_work.get());
        legend_difference = apogee_difference_text(summary.highest_altitude_m, overlay->apogee_m);
        paint_overlay_legend(painter, frame, flight_name, overlay->name, legend_difference);
    }
    static_picture_stale = false;
    ++static_picture_renders;
}

} // namespace tavorin::graph
