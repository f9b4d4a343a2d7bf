/*
 * Turns a pointer position into a marker and a tooltip, and paints them. hover_look picks the
 * sample nearest in time to the pointer's x, places the marker at its altitude and builds the
 * text; fit_tooltip_to_text can then enlarge the box, which has to happen before paint_hover_look
 * draws it. hover_look_bounds repeats the geometry of the painting, so a change to the drawn
 * shapes must be made there too.
 */
#include "views/graph/graph_hover.h"

#include "common/text_format.h"
#include "views/graph/graph_style.h"
#include "views/graph/sample_search.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double MARKER_RADIUS = 5.0;
constexpr double TOOLTIP_CORNER_RADIUS = 6.0;

} // namespace

QString phase_text(int phase, PhaseNameLookup lookup)
{
    // An exception from the look-up is treated like an empty name, so a failing look-up costs the
    // phase its name but not the tooltip.
    QString name;
    try {
        name = lookup(phase);
    } catch (...) {
        name.clear();
    }
    return name.isEmpty() ? format_text("{}", phase) : name;
}

QString tooltip_text(double time_s, double altitude_m, double velocity_ms,
                     const QString &phase_name, LengthUnit unit)
{
    return format_text("T: {:.2f} s\nH: {:.2f} {}\nV: {:.2f} {}\nFaz: {}", time_s,
                       in_unit(unit, altitude_m), length_symbol(unit), in_unit(unit, velocity_ms),
                       speed_symbol(unit), phase_name);
}

std::optional<HoverLook> hover_look(const GraphFrame &frame, const GraphSeries &series,
                                    QPoint hover, qsizetype visible_samples, PhaseNameLookup lookup)
{
    // Both side edges count as inside. The pointer's y is not tested, so a hover above or below
    // the plot still finds a sample.
    if (visible_samples <= 0 || hover.x() < LEFT_MARGIN || hover.x() > LEFT_MARGIN + frame.plot_w())
        return std::nullopt;
    // The search covers the whole series, not just the window, so the sample found may lie outside
    // the plot; paint_hover_look leaves out a marker that is too far away.
    const std::optional<qsizetype> nearest =
        nearest_sample(series.times, series.times_sorted, frame.hover_time(hover.x()));
    if (!nearest)
        return std::nullopt;
    const qsizetype i = *nearest;
    const double time_s = series.times[i];
    const double altitude_m = series.altitudes[i];
    const QPointF marker(frame.time_to_x(time_s), frame.alt_to_y(altitude_m));
    if (!std::isfinite(marker.x()) || !std::isfinite(marker.y()))
        return std::nullopt;
    const int phase = series.phase_at(i);
    return HoverLook{i, marker, tooltip_box(marker, QSize(frame.width, frame.height)),
                     tooltip_text(time_s, altitude_m, series.velocity_at(i),
                                  phase_text(phase, lookup), frame.unit)};
}

void fit_tooltip_to_text(HoverLook &look, const QFont &font, QSize size)
{
    // The rectangle is far larger than a tooltip, so the result is the text's natural size, broken
    // only at its own line breaks.
    const QSizeF needed =
        QFontMetricsF(font)
            .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, look.text)
            .size();
    // Rounds up and adds two pixels: a text 170.4 wide needs 171 + 2 = 173, so a box 160 wide
    // grows to 173. The box never shrinks.
    const double width = std::max(look.box.width(), std::ceil(needed.width()) + 2.0);
    const double height = std::max(look.box.height(), std::ceil(needed.height()) + 2.0);
    if (width == look.box.width() && height == look.box.height())
        return;
    // The added height goes upward from the old bottom edge, and the added width goes to the
    // right.
    QRectF box(look.box.left(), look.box.bottom() - height, width, height);
    const double inset = 10.0;
    if (box.right() > size.width() - inset)
        box.moveRight(size.width() - inset);
    if (box.left() < inset)
        box.moveLeft(inset);
    // The order matters when the box is larger than the space: the left edge wins over the right
    // one, and the bottom edge over the top one.
    if (box.top() < inset)
        box.moveTop(inset);
    if (box.bottom() > size.height() - inset)
        box.moveBottom(size.height() - inset);
    look.box = box;
}

void paint_hover_look(QPainter &painter, const HoverLook &look, QSize size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The widget's area widened by one radius on each side, because a marker centred up to 5
    // pixels outside can still show part of its disc.
    const QRectF reach(-MARKER_RADIUS, -MARKER_RADIUS, size.width() + 2 * MARKER_RADIUS,
                       size.height() + 2 * MARKER_RADIUS);
    if (reach.contains(look.marker)) { // a marker farther out would not show anyway
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(MARKER_RGB));
        painter.drawEllipse(look.marker, MARKER_RADIUS, MARKER_RADIUS);
    }
    painter.setPen(QPen(QColor(GRID_RGB), 1));
    painter.setBrush(QColor::fromRgba(TOOLTIP_FILL_ARGB));
    painter.drawRoundedRect(look.box, TOOLTIP_CORNER_RADIUS, TOOLTIP_CORNER_RADIUS);
    painter.setPen(QColor(MARKER_RGB));
    painter.drawText(look.box, Qt::AlignLeft | Qt::AlignVCenter, look.text);
    painter.restore();
}

// The marker's square is included even when paint_hover_look skips the marker, so the result may
// be larger than what is drawn, but not smaller.
QRect hover_look_bounds(const HoverLook &look)
{
    const QRectF marker(look.marker.x() - MARKER_RADIUS, look.marker.y() - MARKER_RADIUS,
                        2 * MARKER_RADIUS, 2 * MARKER_RADIUS);
    // Antialiasing and the outline's half width reach a little beyond the shapes.
    return marker.united(look.box).adjusted(-2, -2, 2, 2).toAlignedRect();
}

} // namespace tavorin::graph
