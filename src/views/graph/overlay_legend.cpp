/*
 * Builds the comparison legend's texts, measures its box and paints it. Measuring and painting
 * share the same row height and padding, and the painter's font is used for both, so a change to
 * the layout in one has to be matched in the other. Row 0 is the shown flight; entry i takes row 1
 * + 2i for its name and row 2 + 2i for its difference.
 */
#include "views/graph/overlay_legend.h"

#include "common/text_format.h"
#include "views/graph/graph_style.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double BOX_W = 230.0;
constexpr double LINE_H = 18.0;
constexpr double PADDING = 6.0;
constexpr double STROKE_W = 18.0;
constexpr double BOX_INSET = 8.0;

// A signed number with the true minus sign; -0 prints as 0.
QString signed_text(double value)
{
    // Rounded before the sign is chosen, so −0.04 gives "0.0" without a minus. Values that are not
    // finite also come back unsigned.
    const QString magnitude = format_text("{:.1f}", std::fabs(value));
    if (magnitude == QStringLiteral("0.0") || !std::isfinite(value))
        return magnitude;
    return (value < 0 ? QStringLiteral("−") : QStringLiteral("+")) + magnitude;
}

} // namespace

QString apogee_difference_text(std::optional<double> shown_apogee_m,
                               std::optional<double> compared_apogee_m, LengthUnit unit)
{
    if (!shown_apogee_m || !compared_apogee_m)
        return QStringLiteral("Δ apogee: —");
    const double difference_m = *shown_apogee_m - *compared_apogee_m;
    QString text = format_text("Δ apogee: {} {}", signed_text(in_unit(unit, difference_m)),
                               length_symbol(unit));
    // The share is taken from the metres, so it doesn't depend on the unit shown: 588 against 600
    // gives −2.0 %. The test also keeps zero out of the divisor.
    if (*compared_apogee_m > 0.0)
        text += format_text(" ({} %)", signed_text(difference_m / *compared_apogee_m * 100.0));
    return text;
}

namespace {

QRectF legend_box(const GraphFrame &frame, qsizetype entries, double box_w, double line_h)
{
    const double right = LEFT_MARGIN + frame.plot_w() - BOX_INSET;
    // One entry makes three rows: 3 × 18 + 2 × 6 = 66 px high at the usual row height.
    return QRectF(right - box_w, TOP_MARGIN + BOX_INSET, box_w,
                  double(1 + 2 * entries) * line_h + 2 * PADDING);
}

double line_height(const QFontMetricsF &metrics)
{
    return std::max(LINE_H, std::ceil(metrics.height()) + 2.0);
}

} // namespace

QRectF overlay_legend_box(const GraphFrame &frame, qsizetype entries)
{
    return legend_box(frame, entries, BOX_W, LINE_H);
}

QRectF overlay_legend_box(const GraphFrame &frame, const QFont &font,
                          const QList<LegendEntry> &entries)
{
    const QFontMetricsF metrics(font);
    double box_w = BOX_W;
    // Difference lines are drawn without eliding, so the box has to widen for them; names are
    // shortened to fit and don't count here.
    for (const LegendEntry &entry : entries)
        box_w = std::max(box_w, std::ceil(metrics.horizontalAdvance(entry.difference)) +
                                    2 * PADDING + 2.0);
    // The inner maximum keeps the usual width as the lower limit even when the plot area is
    // narrower than that.
    box_w = std::min(box_w, std::max(BOX_W, frame.plot_w() - 2 * BOX_INSET));
    return legend_box(frame, entries.size(), box_w, line_height(metrics));
}

void paint_overlay_legend(QPainter &painter, const GraphFrame &frame, const QString &shown_name,
                          const QList<LegendEntry> &entries)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box = overlay_legend_box(frame, painter.font(), entries);
    painter.setPen(QPen(QColor(GRID_RGB), 1));
    painter.setBrush(QColor::fromRgba(TOOLTIP_FILL_ARGB));
    painter.drawRoundedRect(box, 6, 6);
    const QFontMetricsF metrics(painter.font());
    const double row_h = line_height(metrics);
    const double text_left = box.left() + PADDING + STROKE_W + PADDING;
    const double text_w = box.right() - PADDING - text_left;
    const auto line_rect = [&](int row) {
        return QRectF(text_left, box.top() + PADDING + row * row_h, text_w, row_h);
    };
    const auto stroke = [&](int row, const QPen &pen) {
        const double y = box.top() + PADDING + (row + 0.5) * row_h;
        painter.setPen(pen);
        painter.drawLine(QPointF(box.left() + PADDING, y),
                         QPointF(box.left() + PADDING + STROKE_W, y));
    };
    stroke(0, QPen(QColor(phase_rgb(2)), 3));
    for (int i = 0; i < entries.size(); ++i)
        stroke(1 + 2 * i, QPen(QColor(entries[i].rgb), 1, entries[i].style));
    // Set after the strokes, since each of them leaves its own pen on the painter and the texts
    // would take its colour.
    painter.setPen(QColor(MARKER_RGB));
    painter.drawText(line_rect(0), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(shown_name, Qt::ElideMiddle, text_w));
    for (int i = 0; i < entries.size(); ++i) {
        painter.drawText(line_rect(1 + 2 * i), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(entries[i].name, Qt::ElideMiddle, text_w));
        // Starts at the box's left padding, below the stroke, and spans the full inner width,
        // which is the width the box was measured for.
        painter.drawText(QRectF(box.left() + PADDING, line_rect(2 + 2 * i).top(),
                                box.width() - 2 * PADDING, row_h),
                         Qt::AlignLeft | Qt::AlignVCenter, entries[i].difference);
    }
    painter.restore();
}

} // namespace tavorin::graph
