/*
 * Keeps up to two marked samples and paints them over the graph, with a box of their differences
 * once both are set. Ruler::mark fills the pair in turn, ruler_text puts the differences into
 * words, and the box is sized from that same text before it is painted. Marks are held as time and
 * altitude, not as pixels, so they stay on their samples when the frame's window or scale changes.
 */
#include "views/graph/graph_ruler.h"

#include "common/text_format.h"
#include "views/graph/graph_style.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double DOT_RADIUS = 4.0;
constexpr double BOX_W = 190.0;
constexpr double BOX_H = 62.0;
constexpr double BOX_INSET = 8.0;

void paint_mark(QPainter &painter, const GraphFrame &frame, const RulerMark &mark,
                const QString &letter)
{
    const double exact_x = frame.time_to_x(mark.time_s);
    const double y = frame.alt_to_y(mark.altitude_m);
    if (!std::isfinite(exact_x) || !frame.shows_time(mark.time_s))
        return;
    // An x of 137.8 becomes 137.5, the middle of a pixel column, so antialiasing does not smear
    // the line over two columns.
    const double x = std::floor(exact_x) + 0.5; // a crisp one-pixel line
    const double top = TOP_MARGIN;
    const double bottom = TOP_MARGIN + frame.plot_h();
    painter.setPen(QPen(QColor(RULER_RGB), 1.0, Qt::SolidLine));
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    painter.drawText(QRectF(x + 3, bottom - 20, 20, 18), Qt::AlignLeft | Qt::AlignVCenter, letter);
    // Without a finite altitude the mark keeps its line and letter and loses only the dot.
    if (std::isfinite(y)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(RULER_RGB));
        painter.drawEllipse(QPointF(x, y), DOT_RADIUS, DOT_RADIUS);
        painter.setBrush(Qt::NoBrush);
    }
}

} // namespace

void Ruler::mark(const RulerMark &at)
{
    // Marks p, q, r in a row give A = p, then B = q, then A = r with B empty. B is thus set here
    // only while A is.
    if (!a || b) {
        a = at;
        b.reset();
        return;
    }
    b = at;
}

void Ruler::clear()
{
    a.reset();
    b.reset();
}

QString ruler_text(const RulerMark &a, const RulerMark &b, LengthUnit unit)
{
    // Both differences are signed, from A to B. With A at 10 s and 100 m and B at 8 s and 160 m,
    // Δt is -2 s, Δh 60 m and the speed -30 m/s; swapping the marks leaves the speed as it is.
    const double dt_s = b.time_s - a.time_s;
    const double dh = in_unit(unit, b.altitude_m - a.altitude_m);
    const QString speed =
        dt_s != 0.0 ? format_text("{:.2f} {}", dh / dt_s, speed_symbol(unit)) : QStringLiteral("—");
    return format_text("Δt: {:.2f} s\nΔh: {:.2f} {}\nOrt. dikey hız: {}", dt_s, dh,
                       length_symbol(unit), speed);
}

QRectF ruler_box()
{
    return QRectF(LEFT_MARGIN + BOX_INSET, TOP_MARGIN + BOX_INSET, BOX_W, BOX_H);
}

QRectF ruler_box(const QFont &font, const QString &text)
{
    // The text's margins in the box: 8 at the left, 4 at the right, a little above and below.
    const QSizeF needed =
        QFontMetricsF(font)
            .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text)
            .size();
    QRectF box = ruler_box();
    // The 12 is the left and right margin together, as paint_ruler insets the text. A text 200.3
    // wide gives 201 + 12 = 213, while a short one keeps the standard 190.
    box.setWidth(std::max(box.width(), std::ceil(needed.width()) + 12.0));
    box.setHeight(std::max(box.height(), std::ceil(needed.height()) + 8.0));
    return box;
}

void paint_ruler(QPainter &painter, const GraphFrame &frame, const Ruler &ruler)
{
    if (ruler.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (ruler.a)
        paint_mark(painter, frame, *ruler.a, QStringLiteral("A"));
    if (ruler.b)
        paint_mark(painter, frame, *ruler.b, QStringLiteral("B"));
    if (ruler.a && ruler.b) {
        const QString text = ruler_text(*ruler.a, *ruler.b, frame.unit);
        const QRectF box = ruler_box(painter.font(), text);
        painter.setPen(QPen(QColor(RULER_RGB), 1));
        painter.setBrush(QColor::fromRgba(TOOLTIP_FILL_ARGB));
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(QColor(MARKER_RGB));
        painter.drawText(box.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.restore();
}

} // namespace tavorin::graph
