/*
 * Holds what the graph shows, namely the flight's samples, comparisons, markers, ruler and time
 * window, and keeps a finished picture of everything but the hover and the ruler. Changes to the
 * data go through derive_scales, which widens the scales to hold the comparisons and resets the
 * view. Setters that alter the picture mark it stale, and refresh_static_picture paints it anew
 * only then, or when its size or pixel ratio differs. The hover reads a sample count left by that
 * painting, so the picture must be refreshed before a hover look is made.
 */
#include "views/graph/graph_widget_state.h"

#include "common/text_format.h"
#include "flight/flight_phases.h"
#include "views/graph/comparison_events.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/overlay_legend.h"
#include "views/graph/sample_search.h"

#include <QPainter>
#include <algorithm>
#include <future>
#include <vector>

namespace tavorin::graph {
namespace {

// From this many samples on, a comparison's lines are worked out on a thread of their own.
constexpr qsizetype BESIDE_SAMPLES = 100'000;

} // namespace

// Times and altitudes are cut to the shorter list, so one index serves both. The order at the end
// matters: the summary is made first because series() points to it, and the comparisons are
// aligned before the scales are taken from their moved times. Markers and ruler are emptied
// because they belong to the samples being replaced.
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
    // Only an empty list is filled with zeros. One of another length is kept as given, and
    // GraphSeries::velocity_at answers 0.0 beyond its end.
    velocities = new_velocities.isEmpty() ? QList<double>(count, 0.0) : new_velocities;
    phases = new_phases;
    summary = summarise_series(times, altitudes, velocities, phases);
    times_sorted = summary.times_sorted;
    event_markers.clear();
    ruler.clear();
    align_overlay();
    derive_scales();
}

bool GraphWidgetState::add_overlay(const ComparisonFlight &flight)
{
    // A refused flight leaves the scales and the current view alone; an accepted one resets the
    // view to the full range.
    if (!comparisons.add(flight, shown_lift_off_time(series())))
        return false;
    derive_scales();
    return true;
}

void GraphWidgetState::remove_overlay(qsizetype index)
{
    comparisons.remove(index);
    derive_scales();
}

void GraphWidgetState::clear_overlay()
{
    comparisons.clear();
    derive_scales();
}

void GraphWidgetState::set_unit(LengthUnit new_unit)
{
    // Altitudes and scales stay in metres whatever the unit, so a change calls for a new picture
    // but no new scales.
    if (unit == new_unit)
        return;
    unit = new_unit;
    static_picture_stale = true;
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
    if (!comparisons.empty())
        comparisons.align(shown_lift_off_time(series()));
}

// Starts from the shown flight's own summary each time, so removing a comparison narrows the
// scales again. A flight over 0 to 60 s up to 900 m, with a comparison over -2 to 75 s up to 1200
// m, gives -2 to 75 s and 1200 m.
void GraphWidgetState::derive_scales()
{
    std::optional<TimeWindow> full = summary.time_range;
    altitude_max_m = summary.altitude_max_m;
    velocity_magnitude_ms = summary.velocity_magnitude_ms;
    for (const ShownComparison &comparison : comparisons.shown()) {
        // Without samples of the shown flight no frame is made, so the comparisons do not count
        // towards the scales either.
        if (times.isEmpty())
            break;
        const SeriesSummary &second_summary = comparison.series.summary;
        if (const std::optional<TimeWindow> second = second_summary.time_range) {
            full = full ? TimeWindow{std::min(full->start_t, second->start_t),
                                     std::max(full->end_t, second->end_t)}
                        : second;
        }
        altitude_max_m = std::max(altitude_max_m, second_summary.altitude_max_m);
        velocity_magnitude_ms =
            std::max(velocity_magnitude_ms, second_summary.velocity_magnitude_ms);
    }
    full_min_t = full ? std::optional<double>(full->start_t) : std::nullopt;
    full_max_t = full ? std::optional<double>(full->end_t) : std::nullopt;
    // Any zoom is dropped here, as the old window may lie outside the new range.
    view_min_t = full_min_t;
    view_max_t = full_max_t;
    static_picture_stale = true;
}

// The result refers to this object's lists and summary and copies none of them, so it must not
// outlive the object, and it shows later changes to the lists.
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

// Returns whether the window changed; the same window again leaves the picture current. None
// empties both ends of the view.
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
    std::optional<GraphFrame> made =
        make_frame(widget_size, drawing_window(view_window(), full_range()), altitude_max_m,
                   velocity_magnitude_ms);
    if (made)
        made->unit = unit;
    return made;
}

std::optional<HoverLook> GraphWidgetState::hover_look_in(const GraphFrame &frame,
                                                         const QFont &font) const
{
    if (!hover_pos)
        return std::nullopt;
    // The visible count comes from the last static painting, so the hover judges the same picture
    // that is on screen.
    std::optional<HoverLook> look = hover_look(frame, series(), *hover_pos, static_visible_samples,
                                               &FlightPhases::get_phase_name);
    if (!look)
        return look;
    const QList<ShownComparison> &shown = comparisons.shown();
    // A single comparison goes unnumbered; two are captioned "Karşılaştırma 1" and "Karşılaştırma
    // 2". The box is fitted only after the loop, when its text is complete.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString caption = shown.size() == 1 ? QStringLiteral("Karşılaştırma")
                                                  : format_text("Karşılaştırma {}", i + 1);
        add_overlay_tooltip_line(*look, overlay_altitude_at(shown[i].series, times[look->sample]),
                                 QSize(frame.width, frame.height), caption, frame.unit);
    }
    fit_tooltip_to_text(*look, font, QSize(frame.width, frame.height));
    return look;
}

std::optional<RulerMark> GraphWidgetState::ruler_mark_at(const GraphFrame &frame, int x) const
{
    // Both edges of the plot count as inside. The mark then takes the nearest sample's own time
    // and altitude, not those under the pointer.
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
    // The pixel size alone is not enough: 400 x 300 at ratio 2 and 800 x 600 at ratio 1 both need
    // 800 x 600 pixels, yet differ in layout.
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
    // Set before the painter opens, so that it scales the frame's coordinates to the image's
    // pixels.
    static_picture.setDevicePixelRatio(device_pixel_ratio);
    // A long comparison's lines are worked out on another thread while this one paints; lines
    // kept from a paint in the same frame are drawn again as they are.
    const QList<ShownComparison> &shown = comparisons.shown();
    // One slot per comparison, at the same index. A slot stays without a task when the kept lines
    // fit, and valid() further down tells the two cases apart.
    std::vector<std::future<OverlayLines>> overlay_work(size_t(shown.size()));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const ShownComparison &comparison = shown[i];
        if (comparison.lines.fits(frame))
            continue;
        const OverlaySeries &second = comparison.series;
        // The task refers to the frame and the comparison's series, so the comparisons must not
        // change before get() has returned.
        overlay_work[size_t(i)] = std::async(
            second.times.size() >= BESIDE_SAMPLES ? std::launch::async : std::launch::deferred,
            [&frame, &second] { return overlay_lines(frame, second); });
    }
    QPainter painter(&static_picture);
    painter.setFont(font);
    const StaticPaintStats stats =
        paint_static_graph(painter, frame, series(), LineDetail::Automatic);
    static_visible_samples = stats.visible_samples;
    // The legend's lines first: the event labels keep clear of the box they need.
    QList<LegendEntry> entries;
    legend_differences.clear();
    for (const ShownComparison &comparison : shown) {
        const QString difference = apogee_difference_text(summary.highest_altitude_m,
                                                          comparison.series.apogee_m, frame.unit);
        legend_differences.append(difference);
        entries.append({comparison.series.name, difference, comparison.look.rgb,
                        comparison.look.altitude_style});
    }
    QList<QRectF> kept_clear;
    if (!shown.isEmpty())
        kept_clear.append(overlay_legend_box(frame, font, entries));
    if (events_shown)
        paint_event_markers(painter, frame, event_markers, kept_clear);
    legend_difference.clear();
    if (!shown.isEmpty()) {
        paint_comparison_events(painter, frame, shown, kept_clear);
        // Comparisons are drawn over the flight and the event markers, and the legend goes on last
        // so that no line crosses it.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const ShownComparison &comparison = shown[i];
            if (overlay_work[size_t(i)].valid()) {
                // Lines and frame are replaced together: fits() goes by the frame alone, so a new
                // frame beside old lines would bring those lines back at the next paint.
                comparison.lines.lines = overlay_work[size_t(i)].get();
                comparison.lines.frame = frame;
            }
            paint_overlay_lines(painter, comparison.lines.lines, comparison.look.rgb,
                                comparison.look.altitude_style);
        }
        legend_difference = legend_differences.first();
        paint_overlay_legend(painter, frame, flight_name, entries);
    }
    // Cleared only once the painting is done; the counter goes up per picture painted, not per
    // call.
    static_picture_stale = false;
    ++static_picture_renders;
}

} // namespace tavorin::graph
