/*
 * Lays another flight over the shown one and reads its altitude for the tooltip. aligned_overlay
 * trims the lists to matching lengths and shifts the times so that both lift-offs coincide.
 * overlay_lines then picks the samples to draw, maps them to pixels and cuts the velocity line
 * into dashes, and paint_overlay_lines draws the outcome. Building the lines is kept apart from
 * painting them so that a cache can hold them while the frame stays the same.
 */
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

// Used both for cutting the dashes and for the pen that draws them; the two must agree, as dash
// lengths are multiples of the pen's width.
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
        // A lone point between two breaks makes no line and is dropped.
        if (run.size() >= 2)
            runs.append(run);
        // Emptied even when the run was too short, so that the next run does not join up across
        // the break.
        run.clear();
    }
    if (run.size() >= 2)
        runs.append(run);
    return runs;
}

} // namespace

GraphSeries OverlaySeries::series() const
{
    // The summary is passed by address, so the returned series must not be used after this overlay
    // is gone.
    return {times, altitudes, velocities, NO_PHASES, times_sorted, &summary};
}

std::optional<double> shown_lift_off_time(const GraphSeries &shown)
{
    // Phase 2 is looked for first, over the whole series; a sample whose time is not finite is
    // passed over in favour of the next match.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.phase_at(i) == 2 && std::isfinite(shown.times[i]))
            return shown.times[i];
    }
    // Without a usable phase, the first sample higher than 1.0 counts as lift-off. A NaN altitude
    // fails the comparison and is skipped.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.altitudes[i] > 1.0 && std::isfinite(shown.times[i]))
            return shown.times[i];
    }
    return std::nullopt;
}

std::optional<double> highest_altitude(const QList<double> &altitudes_m)
{
    // Starts empty, unlike altitude_maximum with its floor of 1.0, so a list of only negative
    // altitudes gives its true highest value.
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
    // Times and altitudes are cut to the shorter of the two; velocities may be shorter still, but
    // not longer. For example, 100 times, 98 altitudes and 60 velocities become 98, 98 and 60.
    const qsizetype count = std::min(times.size(), altitudes.size());
    // Lists of the right length are shared, not copied.
    overlay.times = times.size() == count ? times : times.first(count);
    overlay.altitudes = altitudes.size() == count ? altitudes : altitudes.first(count);
    if (!velocities.isEmpty()) {
        const qsizetype kept = std::min(count, velocities.size());
        overlay.velocities = velocities.size() == kept ? velocities : velocities.first(kept);
    }
    // Summarised after trimming, so that it describes the lists as they are kept.
    overlay.summary =
        summarise_series(overlay.times, overlay.altitudes, overlay.velocities, NO_PHASES);
    overlay.times_sorted = overlay.summary.times_sorted;
    overlay.apogee_m = overlay.summary.highest_altitude_m;
    // An overlay lifting off at 3.2 under a flight lifting off at 5.0 moves by +1.8 seconds. If
    // either lift-off is unknown, the overlay keeps its own times.
    const double shift_s =
        overlay_lift_off_s && shown_lift_off_s ? *shown_lift_off_s - *overlay_lift_off_s : 0.0;
    return shift_s == 0.0 ? overlay : shifted_overlay(overlay, shift_s);
}

OverlaySeries shifted_overlay(const OverlaySeries &source, double shift_s)
{
    OverlaySeries overlay = source;
    if (shift_s == 0.0)
        return overlay;
    const qsizetype count = source.times.size();
    QList<double> times(count);
    double *shifted = times.data();
    const double *given = source.times.constData();
    for (qsizetype i = 0; i < count; ++i)
        shifted[i] = given[i] + shift_s;
    overlay.times = times;
    SeriesSummary &summary = overlay.summary;
    // Read before times_sorted is overwritten below: the old order tells whether the summary
    // already has its blocks. A shift leaves altitudes and velocities alone, so existing blocks
    // remain valid.
    const bool had_blocks = summary.times_sorted;
    summary.time_range.reset();
    summary.times_sorted = times_are_sorted(times);
    if (summary.times_sorted) {
        // In sorted times the first and last are the range, which spares a scan.
        if (count > 0)
            summary.time_range = TimeWindow{times.first(), times.last()};
        if (!had_blocks) { // rounding made ties of what was out of order
            summary.altitude_blocks = BlockExtremes(overlay.altitudes);
            summary.velocity_blocks = BlockExtremes(overlay.velocities);
        }
    } else {
        summary.time_range = full_time_range(times);
    }
    overlay.times_sorted = summary.times_sorted;
    return overlay;
}

std::optional<double> overlay_altitude_at(const OverlaySeries &overlay, double time_s)
{
    const QList<double> &times = overlay.times;
    if (times.isEmpty() || !std::isfinite(time_s))
        return std::nullopt;
    // Unsorted times have no dependable neighbours to interpolate between, so the altitude of the
    // nearest sample is taken as it is.
    if (!overlay.times_sorted) {
        const std::optional<qsizetype> nearest = nearest_sample(times, false, time_s);
        return nearest ? std::optional(overlay.altitudes[*nearest]) : std::nullopt;
    }
    // Nothing is extrapolated: before the first and after the last sample the overlay has no
    // altitude.
    if (time_s < times.first() || time_s > times.last())
        return std::nullopt;
    // Finds the first time not before time_s. The range test above ensures there is one, so j is a
    // valid index.
    const auto after = std::lower_bound(times.cbegin(), times.cend(), time_s);
    const qsizetype j = after - times.cbegin();
    if (times[j] == time_s || j == 0)
        return overlay.altitudes[j];
    // Here times[j - 1] < time_s < times[j], so the divisor is above zero even if the list holds
    // duplicate times. With times 10 and 12 and altitudes 100 and 140, time 10.5 has a share of
    // 0.25 and an altitude of 110.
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
    // Makes room for the new line by raising the top edge while the bottom stays put. The moves
    // below then bring the box back inside, and the bottom edge wins if the box is too tall for
    // both.
    look.box.setTop(look.box.top() - TOOLTIP_LINE_H);
    if (look.box.top() < TOOLTIP_INSET)
        look.box.moveTop(TOOLTIP_INSET);
    if (look.box.bottom() > size.height() - TOOLTIP_INSET)
        look.box.moveBottom(size.height() - TOOLTIP_INSET);
}

OverlayLines overlay_lines(const GraphFrame &frame, const OverlaySeries &overlay)
{
    OverlayLines lines;
    const GraphSeries series = overlay.series();
    const LineSamples samples = line_samples(frame, series, true);
    if (samples.visible < 2)
        return lines;

    QList<QPointF> points;
    points.reserve(samples.altitude.size());
    for (const qsizetype i : samples.altitude)
        points.append({frame.time_to_x(series.times[i]), frame.alt_to_y(series.altitudes[i])});
    // Points that are not finite were left in the list on purpose, as they mark where the line has
    // to break.
    lines.altitude_runs = unbroken_runs(points);

    if (!overlay.velocities.isEmpty()) {
        QList<qsizetype> kept;
        for (const qsizetype i : samples.velocity) { // samples beyond the velocities have none
            if (i < overlay.velocities.size())
                kept.append(i);
        }
        QList<QPointF> velocity_points;
        velocity_points.reserve(kept.size());
        for (const qsizetype i : kept)
            velocity_points.append(
                {frame.time_to_x(series.times[i]), frame.vel_to_y(overlay.velocities[i])});
        // Thinning shortens the line, so the dashes are measured along the original. The lengths
        // are taken for the filtered list, because they must match velocity_points one to one.
        const QList<double> arcs =
            samples.reduced ? velocity_arc_lengths(frame, series, kept) : QList<double>();
        for (const QPolygonF &dash : dash_polylines(velocity_points, OVERLAY_PEN_WIDTH, arcs)) {
            // Dashes of two points can go to the painter in a single drawLines call; those with a
            // bend need a polyline of their own to get a proper join.
            if (dash.size() == 2)
                lines.straight_dashes.append(QLineF(dash[0], dash[1]));
            else
                lines.bent_dashes.append(dash);
        }
    }
    return lines;
}

void paint_overlay_lines(QPainter &painter, const OverlayLines &lines, QRgb rgb,
                         Qt::PenStyle altitude_style)
{
    if (lines.altitude_runs.isEmpty() && lines.straight_dashes.isEmpty() &&
        lines.bent_dashes.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Flat caps end a dash exactly at its length. Square caps would add half a pen width at each
    // end and halve the gaps of 2 widths.
    QPen pen(QColor(rgb), OVERLAY_PEN_WIDTH, altitude_style, Qt::FlatCap, Qt::RoundJoin);
    painter.setPen(pen);
    for (const QPolygonF &run : lines.altitude_runs)
        painter.drawPolyline(run);
    if (altitude_style != Qt::SolidLine) {
        pen.setStyle(Qt::SolidLine); // the velocity line makes its own dashes
        painter.setPen(pen);
    }
    for (const QPolygonF &dash : lines.bent_dashes)
        painter.drawPolyline(dash);
    painter.drawLines(lines.straight_dashes);
    painter.restore();
}

// Compares what the line positions depend on. The unit is left out because it changes only texts.
// The overlay itself is not compared, so a cache must serve one overlay and be reset when that
// overlay changes.
bool OverlayLineCache::fits(const GraphFrame &other) const
{
    return frame && frame->width == other.width && frame->height == other.height &&
           frame->window.start_t == other.window.start_t &&
           frame->window.end_t == other.window.end_t &&
           frame->altitude_max_m == other.altitude_max_m &&
           frame->velocity_magnitude_ms == other.velocity_magnitude_ms;
}

// The returned reference points into the cache and shows new lines after the next rebuild.
const OverlayLines &cached_overlay_lines(const GraphFrame &frame, const OverlaySeries &overlay,
                                         OverlayLineCache &cache)
{
    if (!cache.fits(frame)) {
        cache.lines = overlay_lines(frame, overlay);
        // Stored after the lines, so an exception while building them leaves the old frame paired
        // with the old lines.
        cache.frame = frame;
    }
    return cache.lines;
}

void paint_overlay(QPainter &painter, const GraphFrame &frame, const OverlaySeries &overlay,
                   QRgb rgb, Qt::PenStyle altitude_style, OverlayLineCache *cache)
{
    // Without a cache the lines are built anew on each paint.
    if (cache)
        paint_overlay_lines(painter, cached_overlay_lines(frame, overlay, *cache), rgb,
                            altitude_style);
    else
        paint_overlay_lines(painter, overlay_lines(frame, overlay), rgb, altitude_style);
}

} // namespace tavorin::graph
