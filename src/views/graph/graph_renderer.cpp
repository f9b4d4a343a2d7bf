/*
 * Paints the graph's static picture with the caller's painter: background, grid, axis labels and
 * ticks, then the altitude line, then the velocity line on top of it. The frame turns times,
 * altitudes and speeds into pixels, and line_samples picks the samples each line is drawn through.
 * The altitude line is made and painted on the calling thread, whereas the velocity line is first
 * worked out as plain data, possibly on a second thread, and painted once that is ready. Both
 * public functions save the painter's state and restore it before they return.
 */
#include "views/graph/graph_renderer.h"

#include "views/graph/altitude_pieces.h"
#include "views/graph/dashed_polyline.h"
#include "views/graph/finite_point.h"
#include "views/graph/graph_labels.h"
#include "views/graph/graph_style.h"
#include "views/graph/line_samples.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <future>

namespace tavorin::graph {
namespace {

constexpr double ALTITUDE_PEN_WIDTH = 3.0;
// Also handed to dash_polylines, so the dashes cut there and the pen that draws them go by one
// width.
constexpr double VELOCITY_PEN_WIDTH = 2.0;
// From this many samples on, a second thread works out the velocity path.
constexpr qsizetype BESIDE_SAMPLES = 100'000;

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
        // A box 20 pixels high around the grid line centres the number on it. Its right edge stays
        // 8 pixels short of the plot, so the right-aligned numbers end at pixel 52.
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
        // The tick needs a whole pixel and is left out when x gives none; the label below needs
        // only a finite x, so the two are checked apart.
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
    // The unit stands above the plot: its box runs from y 16 to 36, while the plot starts at 40.
    painter.drawText(QRectF(left, TOP_MARGIN - 24, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromLatin1(speed_symbol(frame.unit)));
}

// Draws the pieces; with `batched`, neighbouring pieces of one colour go to the painter together.
qsizetype paint_altitude_line(QPainter &painter, const QList<ColouredPiece> &pieces, bool batched)
{
    // Pieces are drawn as separate lines, so the square caps reach past each end by half the pen's
    // width and close the joints between neighbours.
    QPen pen(QColor(phase_rgb(0)), ALTITUDE_PEN_WIDTH, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    QList<QLineF> batch;
    QRgb batch_rgb = 0;
    // Hands over the pieces gathered so far in their one colour. An empty batch is skipped, which
    // covers the first piece as well as a list without pieces.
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
        // drawLines uses one pen for its whole list, so a change of colour must close the batch
        // before the new piece joins. Blue, blue, green, blue go out as three calls, in the given
        // order.
        if (piece.rgb != batch_rgb)
            flush();
        batch_rgb = piece.rgb;
        batch.append(piece.line);
    }
    flush();
    return pieces.size();
}

// The velocity path's points and, for a thinned path, the full path's lengths at them.
struct VelocityPath {
    // One point per chosen sample, in order; non-finite points stay in, because they mark where
    // the line breaks.
    QList<QPointF> points;
    QList<double> arcs;
    bool dash_by_dash = false;
};

VelocityPath velocity_path(const GraphFrame &frame, const GraphSeries &series,
                           const QList<qsizetype> &samples, bool dash_by_dash)
{
    VelocityPath path;
    path.dash_by_dash = dash_by_dash;
    path.points.reserve(samples.size());
    for (const qsizetype i : samples)
        path.points.append(
            {frame.time_to_x(series.times[i]), frame.vel_to_y(series.velocity_at(i))});
    if (dash_by_dash)
        path.arcs = velocity_arc_lengths(frame, series, samples);
    return path;
}

// Draws the velocity path: as one dashed path, or, for a thinned path, dash by dash along the
// full path's lengths (the same look, and much faster when the path crowds the plot).
qsizetype paint_velocity_path(QPainter &painter, const VelocityPath &velocity)
{
    const QList<QPointF> &points = velocity.points;
    QPen pen(QColor(VELOCITY_RGB), VELOCITY_PEN_WIDTH, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setBrush(Qt::NoBrush);
    if (velocity.dash_by_dash) {
        // The dashes are already cut from the path; a dashed pen would cut them a second time.
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        QList<QLineF> straight_dashes; // handed over together
        for (const QPolygonF &dash : dash_polylines(points, VELOCITY_PEN_WIDTH, velocity.arcs)) {
            if (dash.size() == 2)
                straight_dashes.append(QLineF(dash[0], dash[1]));
            else
                painter.drawPolyline(dash);
        }
        painter.drawLines(straight_dashes);
        return points.size();
    }
    QPainterPath path;
    bool broken = true;
    for (const QPointF &point : points) {
        // A non-finite point lifts the pen: p0, p1, NaN, p3, p4 becomes a move to p0, a line to
        // p1, a move to p3 and a line to p4, so nothing bridges the gap.
        if (!is_finite(point)) {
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
    // The velocity path of a long flight is worked out beside the rest; only this thread paints.
    const bool thin = detail == LineDetail::Automatic;
    // Holds references to the frame and the series, so these and the lists behind them must stay
    // unchanged until get() below has returned.
    const auto work_out_velocity = [&frame, &series, thin] {
        const LineSamples samples = line_samples(frame, series, thin, LinePart::Velocity);
        return velocity_path(frame, series, samples.velocity, samples.reduced);
    };
    // A deferred task starts no thread: its work runs on this thread inside get(). So 99,999
    // samples are worked out there, while 100,000 start at once on a second thread.
    std::future<VelocityPath> velocity =
        std::async(series.size() >= BESIDE_SAMPLES ? std::launch::async : std::launch::deferred,
                   work_out_velocity);

    painter.save();
    // A whole-pixel fill needs no antialiasing, and takes the raster engine's solid fill path.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, frame.width, frame.height), QColor(BACKGROUND_RGB));
    painter.setRenderHint(QPainter::Antialiasing, true);
    paint_grid(painter, frame);
    paint_altitude_labels(painter, frame);
    paint_time_axis(painter, frame);
    paint_velocity_labels(painter, frame);

    StaticPaintStats stats;
    const LineSamples samples = line_samples(frame, series, thin, LinePart::Altitude);
    stats.visible_samples = samples.visible;
    const VelocityPath path = velocity.get();
    // A line needs two samples. With fewer, the grid and labels still stand, and the counts of
    // pieces and points stay 0.
    if (samples.visible >= 2) {
        stats.altitude_pieces = paint_altitude_line(
            painter, altitude_pieces(frame, series, samples.altitude, samples.reduced),
            samples.reduced);
        stats.velocity_points = paint_velocity_path(painter, path);
    }
    painter.restore();
    return stats;
}

} // namespace tavorin::graph
