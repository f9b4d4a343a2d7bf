/*
 * Paints the flight's graph by laying it out on a fixed 1000 by 560 canvas and letting the
 * painter's transform scale that canvas into the target rectangle. The records are split into
 * parallel lists, the comparisons are aligned on the shown flight's lift-off, and the time window
 * and both axis maxima are widened to hold them before a single frame is made. The curves, event
 * markers and legend share that frame, while the axis titles are drawn afterwards in page units.
 * The height function inverts the same layout, so a target sized with it is filled without slack.
 */
#include "report/report_graph.h"

#include "common/text_format.h"
#include "flight/flight_phases.h"
#include "report/report_texts.h"
#include "views/graph/event_markers.h"
#include "views/graph/graph_overlay.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/overlay_legend.h"
#include "views/graph/sample_search.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>

namespace tavorin::report {
namespace {

// The graph is laid out as the window lays out one of this many pixels and then scaled onto
// the page; the window's 15-pixel font keeps its proportion to the plot.
constexpr int GRAPH_W = 1000;
constexpr int GRAPH_H = 560;
constexpr int GRAPH_FONT_PX = 14;
// Room around the graph for the axis titles, in page units.
constexpr double TITLE_ROOM = 14.0;

// Parallel lists: one index means the same record in all four, with altitudes and velocities
// already in the unit asked for.
struct Samples {
    QList<double> times_s;
    QList<double> altitudes;
    QList<double> velocities;
    QList<int> phases;
};

Samples samples_in(const QList<FlightRecord> &records, LengthUnit unit)
{
    Samples samples;
    samples.times_s.reserve(records.size());
    samples.altitudes.reserve(records.size());
    samples.velocities.reserve(records.size());
    samples.phases.reserve(records.size());
    for (const FlightRecord &record : records) {
        samples.times_s.append(record.time_s);
        samples.altitudes.append(length_in(unit, record.altitude_m()));
        samples.velocities.append(length_in(unit, record.velocity_ms_float()));
        samples.phases.append(record.phase);
    }
    return samples;
}

// Metres are the stored unit, so that list is handed back as it is. An empty list stays empty,
// which matters because a comparison may come without velocities.
QList<double> in_unit(const QList<double> &values, LengthUnit unit)
{
    if (unit == LengthUnit::Metres)
        return values;
    QList<double> converted;
    converted.reserve(values.size());
    for (const double value : values)
        converted.append(length_in(unit, value));
    return converted;
}

// The smallest window holding both: 0 to 20 s widened by times from -2 to 15 s gives -2 to 20 s.
// When one side has no range the other is returned, and when both lack one the result is empty.
std::optional<graph::TimeWindow> widened(std::optional<graph::TimeWindow> window,
                                         const QList<double> &times)
{
    const std::optional<graph::TimeWindow> more = graph::full_time_range(times);
    if (!more)
        return window;
    if (!window)
        return more;
    return graph::TimeWindow{std::min(window->start_t, more->start_t),
                             std::max(window->end_t, more->end_t)};
}

// Undoes length_in, so a length already converted for drawing can be reported in metres. An absent
// length stays absent.
std::optional<double> in_metres(std::optional<double> length, LengthUnit unit)
{
    if (!length || unit == LengthUnit::Metres)
        return length;
    return *length * METRES_PER_FOOT;
}

QFont graph_font(const QFont &page_font)
{
    QFont font = page_font;
    // Set in pixels, so the size counts in canvas units and the painter's scale resizes the text
    // together with the plot. A point size would also depend on the device's resolution.
    font.setPixelSize(GRAPH_FONT_PX);
    return font;
}

} // namespace

double report_graph_height(double width)
{
    // Titles take room on the left and right but only once below. A width of 528 leaves 500 for
    // the graph, so 280 for its height, and 294 with the bottom title.
    return (width - 2 * TITLE_ROOM) * GRAPH_H / GRAPH_W + TITLE_ROOM;
}

// With `painting` off the same walk runs without drawing, so the height can be measured first.
// Both calls need the same font and width to agree, since the wrapping depends on them.
double paint_phase_key(QPainter &painter, QPointF top_left, double width,
                       const QList<FlightRecord> &records, bool painting)
{
    // The set drops repeats and sorts the codes, so a phase entered twice still gets one entry.
    std::set<int> phases;
    for (const FlightRecord &record : records)
        phases.insert(record.phase);
    const QFontMetricsF metrics(painter.font());
    const double line_h = metrics.height() * 1.4;
    const double swatch = metrics.height() * 0.8;
    double x = top_left.x();
    double y = top_left.y();
    for (const int phase : phases) {
        const QString name = FlightPhases::get_phase_name(phase);
        const double item_w = swatch + 4 + metrics.horizontalAdvance(name) + 14;
        // Wraps to a new row when the item would pass the right edge: in a width of 100, a 50-wide
        // item after a 60-wide one moves down. The first item of a row never wraps, so a name
        // wider than the whole key does not leave an empty row before it.
        if (x > top_left.x() && x + item_w > top_left.x() + width) {
            x = top_left.x();
            y += line_h;
        }
        if (painting) {
            painter.fillRect(QRectF(x, y + (line_h - swatch) / 2, swatch, swatch),
                             QColor(graph::phase_rgb(phase)));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(x + swatch + 4, y, item_w, line_h),
                             Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        x += item_w;
    }
    // `y` is the top of the last row, so one more line height closes the key. Without records
    // there is no row and no height.
    return phases.empty() ? 0.0 : y - top_left.y() + line_h;
}

QStringList paint_report_graph(QPainter &painter, const QRectF &target,
                               const FlightReportInput &input)
{
    // The graph's pieces label their ticks in metres, so the graph is drawn in metres until
    // they take a unit too; then this is `input.unit`.
    const LengthUnit unit = LengthUnit::Metres;
    const Samples shown = samples_in(input.flight.records, unit);
    const graph::GraphSeries series{shown.times_s, shown.altitudes, shown.velocities, shown.phases,
                                    graph::times_are_sorted(shown.times_s)};
    const std::optional<double> shown_lift_off = graph::shown_lift_off_time(series);

    QList<graph::OverlaySeries> overlays;
    std::optional<graph::TimeWindow> full = graph::full_time_range(shown.times_s);
    double altitude_max = graph::altitude_maximum(shown.altitudes);
    double velocity_max = graph::velocity_magnitude(shown.velocities);
    for (const ReportComparison &comparison : input.comparisons) {
        overlays.append(graph::aligned_overlay(
            comparison.name, comparison.times_s, in_unit(comparison.altitudes_m, unit),
            in_unit(comparison.velocities_ms, unit), std::nullopt, shown_lift_off));
        // This reference is used only until the next append, which may move the list's storage.
        const graph::OverlaySeries &overlay = overlays.constLast();
        // Measured on the aligned times rather than the comparison's own, so the window fits the
        // curve where it will be drawn.
        full = widened(full, overlay.times);
        altitude_max = std::max(altitude_max, graph::altitude_maximum(overlay.altitudes));
        velocity_max = std::max(velocity_max, graph::velocity_magnitude(overlay.velocities));
    }

    // The graph inside the room its axis titles take.
    const QRectF plot_room = target.adjusted(TITLE_ROOM, 0, -TITLE_ROOM, -TITLE_ROOM);
    // The smaller ratio keeps the proportions. A plot room of 500 by 400 gives 0.5, so the graph
    // is 500 by 280 at the top left and the rest stays blank below. The titles therefore follow
    // `graph_rect`, not `target`.
    const double scale = std::min(plot_room.width() / GRAPH_W, plot_room.height() / GRAPH_H);
    const QRectF graph_rect(plot_room.left(), plot_room.top(), GRAPH_W * scale, GRAPH_H * scale);
    const std::optional<graph::GraphFrame> frame =
        graph::make_frame(QSize(GRAPH_W, GRAPH_H), graph::drawing_window(std::nullopt, full),
                          altitude_max, velocity_max);

    QStringList lines;
    painter.save();
    // Translating before scaling keeps the offset in page units; the clip set after both is in
    // canvas units and stops curves from running into the titles.
    painter.translate(graph_rect.topLeft());
    painter.scale(scale, scale);
    painter.setClipRect(QRect(0, 0, GRAPH_W, GRAPH_H));
    const QFont page_font = painter.font();
    painter.setFont(graph_font(page_font));
    // A flight without samples gets the empty picture even if comparisons gave a time range. No
    // lines are returned then, but the axis titles are still drawn.
    if (!frame || shown.times_s.isEmpty()) {
        graph::paint_empty_graph(painter, QSize(GRAPH_W, GRAPH_H));
    } else {
        graph::paint_static_graph(painter, *frame, series, graph::LineDetail::Automatic);
        QList<graph::EventMarker> markers;
        for (const FlightEvent &event : input.analysis.events())
            markers.append({event.time_s, flight_event_label(event.kind)});
        QList<QRectF> kept_clear;
        // The legend is painted last, so its box is reserved here before the event markers are
        // placed.
        if (!overlays.isEmpty())
            kept_clear.append(graph::overlay_legend_box(*frame));
        graph::paint_event_markers(painter, *frame, markers, kept_clear);
        const std::optional<double> shown_apogee = graph::highest_altitude(shown.altitudes);
        for (const graph::OverlaySeries &overlay : overlays) {
            graph::paint_overlay(painter, *frame, overlay);
            // Δ apogee in metres whatever the unit drawn, as the window's legend gives it.
            lines.append(
                format_text("Karşılaştırma: {} — {}", overlay.name,
                            graph::apogee_difference_text(in_metres(shown_apogee, unit),
                                                          in_metres(overlay.apogee_m, unit))));
        }
        if (!overlays.isEmpty()) {
            const graph::OverlaySeries &first = overlays.constFirst();
            // The legend shows the first comparison only; the others appear in the returned lines.
            // Taking the last piece after the separator keeps a name that itself contains " — "
            // out of the difference.
            const QString difference = lines.constFirst().section(QStringLiteral(" — "), -1);
            graph::paint_overlay_legend(painter, *frame, input.dump_name,
                                        {graph::LegendEntry{first.name, difference}});
        }
    }
    // Drops the scale, clip and graph font together; the titles below lie outside the clip and use
    // the page's font.
    painter.restore();

    // Axis titles, outside the graph's dark rectangle.
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(graph_rect.left(), graph_rect.bottom(), graph_rect.width(), TITLE_ROOM),
                     Qt::AlignCenter, QStringLiteral("Zaman (s)"));
    // Moves the origin to the title's centre and then turns, so the rectangle centred on zero
    // rotates in place. Its width is the graph's height because the text runs along that side; -90
    // reads upwards and 90 downwards.
    const auto vertical_title = [&](double x, double angle, const QString &text) {
        painter.save();
        painter.translate(x, graph_rect.center().y());
        painter.rotate(angle);
        painter.drawText(
            QRectF(-graph_rect.height() / 2, -TITLE_ROOM / 2, graph_rect.height(), TITLE_ROOM),
            Qt::AlignCenter, text);
        painter.restore();
    };
    vertical_title(graph_rect.left() - TITLE_ROOM / 2, -90,
                   format_text("Yükseklik ({})", length_unit_name(unit)));
    vertical_title(graph_rect.right() + TITLE_ROOM / 2, 90,
                   format_text("Hız ({})", speed_unit_name(unit)));
    painter.restore();
    return lines;
}

} // namespace tavorin::report
