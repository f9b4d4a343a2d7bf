#pragma once

// How a document's table fits its page: cell texts wrapped at word boundaries, and a word too
// long for its column (a file name) broken where it must, so no text runs into the next
// column; columns as wide as their texts where the page allows.

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace tavorin::report {

// The height of `text` in `font` wrapped to `width`.
double wrapped_text_height(const QString &text, const QFont &font, double width);

// `text` wrapped as wrapped_text_height measures it, from the top left of `cell`, in the
// painter's pen.
void paint_wrapped_text(QPainter &painter, const QRectF &cell, const QString &text,
                        const QFont &font);

// `text` wrapped to `width` and cut after the last whole line that ends within `max_height`
// (after the first line at least): the lines that fit with their height, as
// wrapped_text_height measures it, and the rest (empty when all fit).
struct WrappedTextCut {
    QString fitting;
    double fitting_height = 0;
    QString rest;
};
WrappedTextCut cut_wrapped_text(const QString &text, const QFont &font, double width,
                                double max_height);

// The widest line of each column's cells in `font`, each plus `gap`.
QList<double> natural_column_widths(const QList<QStringList> &rows, const QFont &font, double gap);

// Column widths that fill no more than `width`: every column as wide as it needs when all fit;
// else the narrow columns keep their width and the others share what is left evenly, each at
// least as wide as a fair share of the whole.
QList<double> fitted_column_widths(const QList<double> &natural_widths, double width);

} // namespace tavorin::report
