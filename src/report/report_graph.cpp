#include "report/report_graph.h"

#include "common/text_format.h"
#include "flight/flight_phases.h"
#include "views/graph/comparison_events.h"
#include "views/graph/event_markers.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/graph_widget_state.h"
#include "views/graph/overlay_legend.h"
#include "views/graph_samples.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <set>

namespace tavorin::report {
namespace {

static_assert(MAX_REPORT_COMPARISONS == graph::MAX_COMPARISONS);

// The graph is laid out as the window lays out one of this many pixels and then scaled onto
// the page; the window's 15-pixel font keeps its proportion to the plot.
constexpr int GRAPH_W = 1000;
constexpr int GRAPH_H = 560;
constexpr int GRAPH_FONT_PX = 14;
// Room around the graph for the axis titles, in page units.
constexpr double TITLE_ROOM = 14.0;

QFont graph_font(const QFont &page_font)
{
    QFont font = page_font;
    // Set in pixels, so the size counts in canvas units and the painter's scale resizes the text
    // together with the plot. A point size would also depend on the device's resolution.
    font.setPixelSize(GRAPH_FONT_PX);
    return font;
}

// The window's graph of the flight: its samples, events and comparisons (lift-offs met, scales
// over all), texts in the input's unit.
std::unique_ptr<graph::GraphWidgetState> graph_state(const FlightReportInput &input)
{
    auto state = std::make_unique<graph::GraphWidgetState>();
    const GraphSamples samples = graph_samples(input.flight.records);
    state->set_samples(samples.times_s, samples.altitudes_m, samples.velocities_ms, samples.phases);
    QList<graph::EventMarker> markers;
    for (const FlightEvent &event : input.analysis.events())
        markers.append({event.time_s, flight_event_label(event.kind)});
    state->set_event_markers(markers);
    for (const ComparisonFlight &flight : input.comparisons) {
        if (!state->add_overlay(flight))
            break; // as many as the window holds
    }
    state->set_unit(input.unit);
    if (!input.dump_name.isEmpty())
        state->flight_name = input.dump_name;
    return state;
}

// What the window's static picture draws, in its order, as vectors in the painter's font:
// the graph, the events and the comparisons with their legend. Returns each comparison's
// Δ apogee.
QStringList paint_graph(QPainter &painter, const graph::GraphWidgetState &state,
                        const graph::GraphFrame &frame)
{
    graph::paint_static_graph(painter, frame, state.series(), graph::LineDetail::Automatic);
    const QList<graph::ShownComparison> &shown = state.comparisons.shown();
    QStringList differences;
    QList<graph::LegendEntry> entries;
    for (const graph::ShownComparison &comparison : shown) {
        differences.append(graph::apogee_difference_text(state.summary.highest_altitude_m,
                                                         comparison.series.apogee_m, frame.unit));
        entries.append({comparison.series.name, differences.constLast(), comparison.look.rgb,
                        comparison.look.altitude_style});
    }
    // The legend's box as it is drawn below, grown to its entries in this font: the labels
    // keep clear of it.
    QList<QRectF> kept_clear;
    if (!shown.isEmpty())
        kept_clear.append(graph::overlay_legend_box(frame, painter.font(), entries));
    graph::paint_event_markers(painter, frame, state.event_markers, kept_clear);
    if (shown.isEmpty())
        return differences;
    graph::paint_comparison_events(painter, frame, shown, kept_clear);
    for (const graph::ShownComparison &comparison : shown)
        graph::paint_overlay(painter, frame, comparison.series, comparison.look.rgb,
                             comparison.look.altitude_style);
    graph::paint_overlay_legend(painter, frame, state.flight_name, entries);
    return differences;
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
    const std::unique_ptr<graph::GraphWidgetState> state = graph_state(input);

    // The graph inside the room its axis titles take.
    const QRectF plot_room = target.adjusted(TITLE_ROOM, 0, -TITLE_ROOM, -TITLE_ROOM);
    const double scale = std::min(plot_room.width() / GRAPH_W, plot_room.height() / GRAPH_H);
    const QRectF graph_rect(plot_room.left(), plot_room.top(), GRAPH_W * scale, GRAPH_H * scale);
    const std::optional<graph::GraphFrame> frame = state->frame(QSize(GRAPH_W, GRAPH_H));

    QStringList lines;
    painter.save();
    painter.translate(graph_rect.topLeft());
    painter.scale(scale, scale);
    painter.setClipRect(QRect(0, 0, GRAPH_W, GRAPH_H));
    painter.setFont(graph_font(painter.font()));
    if (!frame) {
        graph::paint_empty_graph(painter, QSize(GRAPH_W, GRAPH_H));
    } else {
        const QStringList differences = paint_graph(painter, *state, *frame);
        const QList<graph::ShownComparison> &shown = state->comparisons.shown();
        for (qsizetype i = 0; i < shown.size(); ++i)
            lines.append(
                format_text("Karşılaştırma: {} — {}", shown[i].series.name, differences[i]));
    }
    painter.restore();

    // Axis titles, outside the graph's dark rectangle.
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(graph_rect.left(), graph_rect.bottom(), graph_rect.width(), TITLE_ROOM),
                     Qt::AlignCenter, QStringLiteral("Zaman (s)"));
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
                   format_text("Yükseklik ({})", length_symbol(input.unit)));
    vertical_title(graph_rect.right() + TITLE_ROOM / 2, 90,
                   format_text("Hız ({})", speed_symbol(input.unit)));
    painter.restore();
    return lines;
}

} // namespace tavorin::report
