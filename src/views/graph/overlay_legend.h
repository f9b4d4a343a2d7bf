#pragma once

#include "views/graph/graph_mapping.h"
#include "views/graph/graph_style.h"

#include <QList>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <Qt>
#include <optional>

class QFont;
class QPainter;

// The legend of a comparison: both flights by name and the difference of their apogees.
namespace tavorin::graph {

// "Δ apogee: −12.3 m (−2.0 %)": the shown flight's apogee less the compared one's, in metres
// and as a share of the compared one's (left out when that is not positive); "—" without both.
QString apogee_difference_text(std::optional<double> shown_apogee_m,
                               std::optional<double> compared_apogee_m,
                               LengthUnit unit = LengthUnit::Metres);

// One compared flight in the legend.
struct LegendEntry {
    QString name;
    QString difference; // apogee_difference_text
    QRgb rgb = OVERLAY_RGB;
    Qt::PenStyle style = Qt::SolidLine;
};

// The legend box in the plot area's upper right corner, for `entries` compared flights, in the
// usual 230 × 18-px-row size.
QRectF overlay_legend_box(const GraphFrame &frame, qsizetype entries = 1);
// The same box grown where its texts in `font` need more: rows as tall as the font's line, and
// wide enough for each difference line (at most the plot area's width; names are elided).
QRectF overlay_legend_box(const GraphFrame &frame, const QFont &font,
                          const QList<LegendEntry> &entries);

// The shown flight's name after a short stroke in its colour; then each compared flight's name
// after a stroke in its colour and dash, its difference line under it.
void paint_overlay_legend(QPainter &painter, const GraphFrame &frame, const QString &shown_name,
                          const QList<LegendEntry> &entries);

} // namespace tavorin::graph
