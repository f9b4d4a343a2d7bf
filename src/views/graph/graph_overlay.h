#pragma once

#include "views/graph/graph_hover.h"
#include "views/graph/graph_mapping.h"
#include "views/graph/graph_series.h"
#include "views/graph/graph_style.h"
#include "views/graph/series_summary.h"

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <Qt>
#include <optional>

class QPainter;

// A second flight laid over the first: aligned on lift-off, drawn thin and grey, read by the
// hover.
namespace tavorin::graph {

struct OverlaySeries {
    QString name;
    QList<double> times; // on the shown flight's clock: both lift-offs at one time
    QList<double> altitudes;
    QList<double> velocities; // empty when the source has none; NaN breaks the line
    bool times_sorted = false;
    std::optional<double> apogee_m; // the highest finite altitude
    SeriesSummary summary;          // of the lists above

    GraphSeries series() const;
};

// The shown flight's lift-off: its first powered-flight sample (phase 2), else its first sample
// more than 1 m up; none without either.
std::optional<double> shown_lift_off_time(const GraphSeries &shown);

// The highest finite altitude; none when there is none.
std::optional<double> highest_altitude(const QList<double> &altitudes_m);

// The second flight moved so that its lift-off meets the shown one's; unmoved when either is
// unknown. `times` and `altitudes` are cut to the shorter, `velocities` kept only at their length.
OverlaySeries aligned_overlay(const QString &name, const QList<double> &times,
                              const QList<double> &altitudes, const QList<double> &velocities,
                              std::optional<double> overlay_lift_off_s,
                              std::optional<double> shown_lift_off_s);

// The same flight moved by `shift_s` on the time axis: only the times and what depends on them
// are made anew, the rest is shared with `source`.
OverlaySeries shifted_overlay(const OverlaySeries &source, double shift_s);

// The overlay's altitude at `time_s`, straight between its neighbours; none outside its span.
std::optional<double> overlay_altitude_at(const OverlaySeries &overlay, double time_s);

// The tooltip's line for the second flight ("Karşılaştırma: 123.45 m", or "—" outside it; the
// caption is `caption`), added below the others; the box grows upward and stays inside a widget
// of `size`.
void add_overlay_tooltip_line(HoverLook &look, std::optional<double> overlay_altitude_m, QSize size,
                              const QString &caption = QStringLiteral("Karşılaştırma"),
                              LengthUnit unit = LengthUnit::Metres);

// The overlay's lines in widget pixels, worked out apart from painting them.
struct OverlayLines {
    QList<QPolygonF> altitude_runs;
    QList<QPolygonF> bent_dashes; // of the velocity line, in order
    QList<QLineF> straight_dashes;
};
OverlayLines overlay_lines(const GraphFrame &frame, const OverlaySeries &overlay);
// The altitude runs in `altitude_style`, the velocity's own dashes solid, all in `rgb`.
void paint_overlay_lines(QPainter &painter, const OverlayLines &lines, QRgb rgb = OVERLAY_RGB,
                         Qt::PenStyle altitude_style = Qt::SolidLine);

// A comparison's lines as last worked out, kept for the next paint in the same frame (a new
// shown flight with the same lift-off redraws the comparisons over it).
struct OverlayLineCache {
    std::optional<GraphFrame> frame;
    OverlayLines lines;

    // Whether the lines were worked out for `other`'s size, window and scales.
    bool fits(const GraphFrame &other) const;
};
// The lines for `frame`: the cached ones when it was filled for this frame, else worked out
// (and, with a cache, kept). Whoever changes the overlay's samples empties the cache.
const OverlayLines &cached_overlay_lines(const GraphFrame &frame, const OverlaySeries &overlay,
                                         OverlayLineCache &cache);

// The thin altitude line (grey and solid unless told otherwise) and, where there is velocity,
// the thin dashed velocity line in the same colour, thinned per pixel column as the shown
// flight's lines are; with `cache` as cached_overlay_lines.
void paint_overlay(QPainter &painter, const GraphFrame &frame, const OverlaySeries &overlay,
                   QRgb rgb = OVERLAY_RGB, Qt::PenStyle altitude_style = Qt::SolidLine,
                   OverlayLineCache *cache = nullptr);

} // namespace tavorin::graph
