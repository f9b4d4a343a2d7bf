/*
 * Measures, paints and cuts wrapped cell text, and shares a page's width among columns. Measuring,
 * painting and cutting all break lines through the same lay_out, so they agree as long as text,
 * font and width are the same. Natural column widths already hold the gap, so a caller takes it
 * off again before wrapping a cell.
 */
#include "report/report_table_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <numeric>

namespace tavorin::report {
namespace {

// Lays `text` out in lines of `width`; returns the height taken.
double lay_out(QTextLayout &layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines stack from 0, so a line's y is the height of all lines before it; cut_wrapped_text
        // relies on this.
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

double wrapped_text_height(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    // The font's height is the floor, so an empty cell still takes up one line.
    return std::max(lay_out(layout, width), QFontMetricsF(font).height());
}

void paint_wrapped_text(QPainter &painter, const QRectF &cell, const QString &text,
                        const QFont &font)
{
    QTextLayout layout(text, font);
    // Only the cell's width and top left count: its height does not clip, so taller text runs on
    // below it.
    lay_out(layout, cell.width());
    layout.draw(&painter, cell.topLeft());
}

WrappedTextCut cut_wrapped_text(const QString &text, const QFont &font, double width,
                                double max_height)
{
    QTextLayout layout(text, font);
    const double whole_height = lay_out(layout, width);
    const double least_height = QFontMetricsF(font).height();
    // Starting at the second line keeps the first in the fitting piece even when it is too tall,
    // so repeated cuts always move forward. With 12-point lines and a `max_height` of 30, the
    // third line would end at 36, so two lines fit, 24 high.
    for (int i = 1; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.y() + line.height() <= max_height)
            continue;
        // A line ends at a blank or a line break, which belongs to neither piece.
        QString fitting = text.left(line.textStart());
        while (!fitting.isEmpty() && fitting.back().isSpace())
            fitting.chop(1);
        return {fitting, std::max(line.y(), least_height), text.mid(line.textStart())};
    }
    return {text, std::max(whole_height, least_height), QString()};
}

QList<double> natural_column_widths(const QList<QStringList> &rows, const QFont &font, double gap)
{
    const QFontMetricsF metrics(font);
    QList<double> widths;
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths.append(0.0);
            for (const QString &line : row[c].split(QLatin1Char('\n')))
                widths[c] = std::max(widths[c], metrics.horizontalAdvance(line) + gap);
        }
    }
    return widths;
}

QList<double> fitted_column_widths(const QList<double> &natural_widths, double width)
{
    if (natural_widths.isEmpty())
        return {};
    if (std::accumulate(natural_widths.cbegin(), natural_widths.cend(), 0.0) <= width)
        return natural_widths;
    // Narrow columns keep their width, one by one from the narrowest, while they stay within
    // an even share of what the wider ones leave.
    QList<qsizetype> order(natural_widths.size());
    // Column indices are sorted rather than the widths, so each result lands back in its own
    // column.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return natural_widths[a] < natural_widths[b]; });
    QList<double> widths(natural_widths.size(), 0.0);
    double left = width;
    qsizetype kept = 0;
    // For natural widths 10, 30 and 90 in 100: 10 is within 33.3 and leaves 90, 30 is within 45
    // and leaves 60, and 90 exceeds 60, so the last column gets 60.
    for (; kept < order.size(); ++kept) {
        const double share = left / double(order.size() - kept);
        const double natural = natural_widths[order[kept]];
        if (natural > share)
            break;
        widths[order[kept]] = natural;
        left -= natural;
    }
    for (qsizetype i = kept; i < order.size(); ++i)
        widths[order[i]] = left / double(order.size() - kept);
    return widths;
}

} // namespace tavorin::report
