#include "views/graph_renderer.h"

#include "views/column_reduction.h"
#include "views/dashed_polyline.h"
#include "views/graph_labels.h"
#include "views/graph_style.h"
#include "views/sample_search.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tavorin::graph
{
namespace
{

constexpr double ALTITUDE_PEN_WIDTH = 3.0;
constexpr double VELOCITY_PEN_WIDTH = 2.0;
// Pieces are cut at this distance around the widget, far enough that their caps stay unseen.
constexpr double PIECE_GUARD = 16.0;

void paint_grid(QPainter &painter, const GraphFrame &frame)
{
    painter.setPen(QPen(QColor(GRID_RGB), 1, Qt::DashLine));
    for (int k = 0; k < GRID_LINES; ++k) {
        const int y = frame.grid_y(k);
        painter.drawLine(LEFT_MARGIN, y, LEFT_MARGIN + frame.plot_w(), y);
    }
}

void paint_altitude_labels(QPainter &painter, const GraphFrame &frame)
{
    painter.setPen(QColor(AXIS_LABEL_RGB));
    for (int k = 0; k < GRID_LINES; ++k) {
        painter.drawText(QRectF(0, frame.grid_y(k) - 10, LEFT_MARGIN - 8, 20),
                         Qt::AlignRight | Qt::AlignVCenter, altitude_label(frame, k));
    }
}

void paint_time_axis(QPainter &painter, const GraphFrame &frame)
{
    const int bottom = TOP_MARGIN + frame.plot_h();
    const QPen tick_pen(QColor(GRID_RGB), 1, Qt::SolidLine);
    const QPen label_pen{QColor(AXIS_LABEL_RGB)};
    for (int j = 0; j < TIME_TICKS; ++j) {
        const double x = frame.time_to_x(frame.tick_time(j));
        if (const std::optional<int> tick_x = whole_pixel(x)) {
            painter.setPen(tick_pen);
            painter.drawLine(*tick_x, bottom, *tick_x, bottom + 5);
        }
        if (!std::isfinite(x))
            continue;
        painter.setPen(label_pen);
        painter.drawText(QRectF(x - 30, bottom + 8, 60, 20), Qt::AlignCenter, time_label(frame, j));
    }
}

void paint_velocity_labels(QPainter &painter, const GraphFrame &frame)
{
    const double left = LEFT_MARGIN + frame.plot_w() + 4;
    const double width = RIGHT_MARGIN - 4;
    painter.setPen(QColor(VELOCITY_RGB));
    for (int k = 0; k < GRID_LINES; ++k) {
        painter.drawText(QRectF(left, frame.grid_y(k) - 10, width, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, velocity_label(frame, k));
    }
    painter.drawText(QRectF(left, TOP_MARGIN - 24, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("m/s"));
}

// The samples each line passes through, in list order: all visible samples, or those a column
// reduction keeps.
struct LineSamples {
    QList<qsizetype> altitude;
    QList<qsizetype> velocity;
    qsizetype visible = 0;
    bool reduced = false;
};

// Calls visit(i) for each visible sample in list order; one loop, so `visit` is inlined.
template <typename Visit>
void for_each_visible(const GraphFrame &frame, const GraphSeries &series, Visit visit)
{
    const bool sorted = series.times_sorted;
    const IndexRange range =
        sorted ? sorted_visible_range(series.times, frame.window) : IndexRange{0, series.size()};
    for (qsizetype i = range.first; i < range.last; ++i) {
        if (sorted || frame.shows_time(series.times[i]))
            visit(i);
    }
}

// The first index in [first, end) whose time lies in a later pixel column than `column`; the
// search gallops from `first`, so it stays near the samples just read.
qsizetype next_column_start(const GraphFrame &frame, const QList<double> &sorted_times,
                            qsizetype first, qsizetype end, double column)
{
    const auto in_column = [&](qsizetype i) {
        return std::floor(frame.time_to_x(sorted_times[i])) <= column;
    };
    qsizetype low = first; // in the column
    qsizetype step = 1;
    while (low + step < end && in_column(low + step)) {
        low += step;
        step *= 2;
    }
    const auto times = sorted_times.cbegin();
    const qsizetype high = std::min(end, low + step);
    return std::partition_point(
               times + low + 1, times + high,
               [&](double t) { return std::floor(frame.time_to_x(t)) <= column; }) -
           times;
}

// The end of the run of samples from `first` whose phase colour is that of `first`.
qsizetype colour_run_end(const GraphSeries &series, qsizetype first, qsizetype end)
{
    const QRgb colour = phase_rgb(series.phase_at(first));
    const qsizetype listed_end = std::min(end, series.phases.size());
    const int *phases = series.phases.constData();
    qsizetype i = first + 1;
    while (i < listed_end && (phases[i] == phases[i - 1] || phase_rgb(phases[i]) == colour))
        ++i;
    if (i < listed_end || listed_end >= end)
        return i;
    // Samples beyond the phases are in phase 0.
    return colour == phase_rgb(0) ? end : std::max(i, listed_end);
}

void reduce_sorted(const GraphFrame &frame, const GraphSeries &series, LineSamples &samples)
{
    ColumnReducer altitude_reducer(samples.altitude);
    ColumnReducer velocity_reducer(samples.velocity);
    const double *altitudes = series.altitudes.constData();
    const double *velocities = series.velocities.constData();
    const qsizetype velocity_count = series.velocities.size();
    const IndexRange range = sorted_visible_range(series.times, frame.window);
    for (qsizetype first = range.first; first < range.last;) {
        const double column = std::floor(frame.time_to_x(series.times[first]));
        const qsizetype last = next_column_start(frame, series.times, first, range.last, column);
        const qsizetype listed = std::clamp(velocity_count, first, last);
        velocity_reducer.add_run(first, listed, column, 0,
                                 [&](qsizetype i) { return velocities[i]; });
        velocity_reducer.add_run(listed, last, column, 0, [](qsizetype) { return 0.0; });
        for (qsizetype run = first; run < last;) {
            const qsizetype run_end = colour_run_end(series, run, last);
            altitude_reducer.add_run(run, run_end, column, int(phase_rgb(series.phase_at(run))),
                                     [&](qsizetype i) { return altitudes[i]; });
            run = run_end;
        }
        first = last;
    }
    altitude_reducer.finish();
    velocity_reducer.finish();
}

void reduce_unsorted(const GraphFrame &frame, const GraphSeries &series, LineSamples &samples)
{
    ColumnReducer altitude_reducer(samples.altitude);
    ColumnReducer velocity_reducer(samples.velocity);
    for_each_visible(frame, series, [&](qsizetype i) {
        const double column = std::floor(frame.time_to_x(series.times[i]));
        altitude_reducer.add(i, column, series.altitudes[i], int(phase_rgb(series.phase_at(i))));
        velocity_reducer.add(i, column, series.velocity_at(i), 0);
    });
    altitude_reducer.finish();
    velocity_reducer.finish();
}

LineSamples line_samples(const GraphFrame &frame, const GraphSeries &series, LineDetail detail)
{
    LineSamples samples;
    samples.visible = count_visible(series.times, series.times_sorted, frame.window);
    samples.reduced = detail == LineDetail::Automatic && samples.visible > frame.plot_w();
    if (samples.reduced) {
        if (series.times_sorted)
            reduce_sorted(frame, series, samples);
        else
            reduce_unsorted(frame, series, samples);
        return samples;
    }
    samples.altitude.reserve(samples.visible);
    for_each_visible(frame, series, [&](qsizetype i) { samples.altitude.append(i); });
    samples.velocity = samples.altitude;
    return samples;
}

// The altitude pieces through the kept samples, each in the colour of its end sample's phase.
// Thinned samples come in runs of up to four points in one pixel column and colour; such a run
// is drawn as its joining piece plus one piece over its whole height, which covers the same
// pixels as the run's zigzag under a pen three pixels wide.
struct ColouredPiece {
    QLineF line;
    QRgb rgb = 0;
};

QList<ColouredPiece> altitude_pieces(const GraphFrame &frame, const GraphSeries &series,
                                     const QList<qsizetype> &samples, bool thinned)
{
    const QRectF guard(-PIECE_GUARD, -PIECE_GUARD, frame.width + 2 * PIECE_GUARD,
                       frame.height + 2 * PIECE_GUARD);
    const auto point_of = [&](qsizetype i) {
        return QPointF(frame.time_to_x(series.times[i]), frame.alt_to_y(series.altitudes[i]));
    };
    QList<ColouredPiece> pieces;
    const auto add = [&](QPointF from, QPointF to, QRgb rgb) {
        if (const std::optional<QLineF> piece = clip_segment(QLineF(from, to), guard))
            pieces.append({*piece, rgb});
    };
    if (samples.isEmpty())
        return pieces;

    QPointF previous = point_of(samples.first());
    for (qsizetype k = 1; k < samples.size(); ++k) {
        const QPointF first = point_of(samples[k]);
        const QRgb rgb = phase_rgb(series.phase_at(samples[k]));
        add(previous, first, rgb);
        previous = first;
        if (!thinned)
            continue;
        // The rest of this run: following points in the same column and colour.
        QPointF top = first;
        QPointF bottom = first;
        while (k + 1 < samples.size()) {
            const QPointF next = point_of(samples[k + 1]);
            if (std::floor(next.x()) != std::floor(first.x()) ||
                phase_rgb(series.phase_at(samples[k + 1])) != rgb)
                break;
            if (next.y() < top.y())
                top = next;
            if (next.y() > bottom.y())
                bottom = next;
            previous = next;
            ++k;
        }
        if (top != bottom)
            add(top, bottom, rgb);
    }
    return pieces;
}

// Draws the pieces; with `batched`, neighbouring pieces of one colour go to the painter together.
qsizetype paint_altitude_line(QPainter &painter, const QList<ColouredPiece> &pieces, bool batched)
{
    QPen pen(QColor(phase_rgb(0)), ALTITUDE_PEN_WIDTH, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    QList<QLineF> batch;
    QRgb batch_rgb = 0;
    const auto flush = [&] {
        if (batch.isEmpty())
            return;
        pen.setColor(QColor(batch_rgb));
        painter.setPen(pen);
        painter.drawLines(batch);
        batch.clear();
    };
    for (const ColouredPiece &piece : pieces) {
        if (!batched) {
            pen.setColor(QColor(piece.rgb));
            painter.setPen(pen);
            painter.drawLine(piece.line);
            continue;
        }
        if (piece.rgb != batch_rgb)
            flush();
        batch_rgb = piece.rgb;
        batch.append(piece.line);
    }
    flush();
    return pieces.size();
}

// For each kept sample, the length of the velocity path through all visible samples from its
// start (or its last break) to that sample: a thinned path dashed along these lengths keeps its
// dashes where the full path has them.
QList<double> velocity_arc_lengths(const GraphFrame &frame, const GraphSeries &series,
                                   const QList<qsizetype> &kept)
{
    // The path's points, computed with the scales as factors (a sum of lengths needs no more
    // precision than that).
    const double t0 = frame.window.start_t;
    const double x_scale = frame.plot_w() / (frame.window.end_t - t0);
    const double m = frame.velocity_magnitude_ms;
    const double y_scale = frame.plot_h() / (2 * m);
    const double bottom = TOP_MARGIN + frame.plot_h();
    const double *times = series.times.constData();
    const double *velocities = series.velocities.constData();
    const qsizetype velocity_count = series.velocities.size();

    QList<double> arcs;
    arcs.reserve(kept.size());
    double arc = 0.0;
    bool joined = false; // the previous visible point was finite
    double previous_x = 0.0;
    double previous_y = 0.0;
    qsizetype next_kept = kept.isEmpty() ? -1 : kept.first();
    qsizetype kept_at = 0;
    const auto visit = [&](qsizetype i) {
        const double v = i < velocity_count ? velocities[i] : 0.0;
        const double x = LEFT_MARGIN + (times[i] - t0) * x_scale;
        const double y = bottom - (v + m) * y_scale;
        if (std::isfinite(x) && std::isfinite(y)) {
            if (joined) {
                const double dx = x - previous_x;
                const double dy = y - previous_y;
                // Recorded velocities repeat a lot; a flat step needs no root.
                arc += dy == 0.0 ? std::abs(dx) : std::sqrt(dx * dx + dy * dy);
            }
            previous_x = x;
            previous_y = y;
            joined = true;
        } else {
            joined = false;
            arc = 0.0;
        }
        if (i == next_kept) {
            arcs.append(arc);
            ++kept_at;
            next_kept = kept_at < kept.size() ? kept[kept_at] : -1;
        }
    };
    for_each_visible(frame, series, visit);
    return arcs;
}

// Draws the velocity path: as one dashed path, or, for a thinned path, dash by dash along the
// full path's lengths (the same look, and much faster when the path crowds the plot).
qsizetype paint_velocity_path(QPainter &painter, const GraphFrame &frame, const GraphSeries &series,
                              const QList<qsizetype> &samples, bool dash_by_dash)
{
    QList<QPointF> points;
    points.reserve(samples.size());
    for (const qsizetype i : samples)
        points.append({frame.time_to_x(series.times[i]), frame.vel_to_y(series.velocity_at(i))});

    QPen pen(QColor(VELOCITY_RGB), VELOCITY_PEN_WIDTH, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setBrush(Qt::NoBrush);
    if (dash_by_dash) {
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        const QList<double> arcs = velocity_arc_lengths(frame, series, samples);
        for (const QPolygonF &dash : dash_polylines(points, VELOCITY_PEN_WIDTH, arcs))
            painter.drawPolyline(dash);
        return points.size();
    }
    QPainterPath path;
    bool broken = true;
    for (const QPointF &point : points) {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
            broken = true;
            continue;
        }
        if (broken)
            path.moveTo(point);
        else
            path.lineTo(point);
        broken = false;
    }
    painter.setPen(pen);
    painter.drawPath(path);
    return points.size();
}

} // namespace

void paint_empty_graph(QPainter &painter, QSize size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(BACKGROUND_RGB));
    painter.setPen(QColor(EMPTY_TEXT_RGB));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                     QStringLiteral("Görüntülenecek uçuş verisi yok."));
    painter.restore();
}

StaticPaintStats paint_static_graph(QPainter &painter, const GraphFrame &frame,
                                    const GraphSeries &series, LineDetail detail)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(0, 0, frame.width, frame.height), QColor(BACKGROUND_RGB));
    paint_grid(painter, frame);
    paint_altitude_labels(painter, frame);
    paint_time_axis(painter, frame);
    paint_velocity_labels(painter, frame);

    StaticPaintStats stats;
    const LineSamples samples = line_samples(frame, series, detail);
    stats.visible_samples = samples.visible;
    if (samples.visible >= 2) {
        stats.altitude_pieces = paint_altitude_line(
            painter, altitude_pieces(frame, series, samples.altitude, samples.reduced),
            samples.reduced);
        stats.velocity_points =
            paint_velocity_path(painter, frame, series, samples.velocity, samples.reduced);
    }
    painter.restore();
    return stats;
}

} // namespace tavorin::graph
