/*
 * Places labels greedily, one after another, in rows of equal height under the plot's top edge.
 * Each label first gets its horizontal position from its line, then a row, and its box joins the
 * taken boxes that later labels must avoid. That list starts with the caller's boxes to keep
 * clear, so the order of the labels decides which of them find room.
 */
#include "views/graph/event_label_layout.h"

#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

constexpr double LINE_GAP = 3.0;  // between a line and its label
constexpr double LABEL_GAP = 4.0; // kept free around every label, so neighbours never touch
constexpr double TOP_GAP = 2.0;   // above the first row

bool is_free(const QRectF &box, const QList<QRectF> &taken)
{
    // Only the sides are widened. Rows lie directly on one another, and QRectF::intersects does
    // not count touching edges, so a label does not block the row below it.
    const QRectF spaced = box.adjusted(-LABEL_GAP, 0, LABEL_GAP, 0);
    return std::none_of(taken.begin(), taken.end(),
                        [&](const QRectF &other) { return spaced.intersects(other); });
}

} // namespace

QList<std::optional<QRectF>> event_label_boxes(const GraphFrame &frame,
                                               const QList<EventLabelText> &labels, double row_h,
                                               const QList<QRectF> &kept_clear)
{
    QList<std::optional<QRectF>> boxes;
    boxes.reserve(labels.size());
    const double plot_left = LEFT_MARGIN;
    const double plot_right = LEFT_MARGIN + frame.plot_w();
    const double plot_top = TOP_MARGIN;
    // A plot 100 high with rows of 16 has floor(98 / 16) = 6 rows. Zero or a negative count means
    // no row is tried and each label stays unplaced.
    const int rows =
        row_h > 0 ? static_cast<int>(std::floor((frame.plot_h() - TOP_GAP) / row_h)) : 0;
    QList<QRectF> taken = kept_clear;
    int preferred_row = 0;
    for (const EventLabelText &label : labels) {
        const double w = std::clamp(label.text_w, 0.0, plot_right - plot_left);
        double left = label.line_x + LINE_GAP;
        if (left + w > plot_right)
            left = label.line_x - LINE_GAP - w;
        // Catches a label that was flipped left past the plot's left edge. Since w is at most the
        // plot's width, the bounds stay in order.
        left = std::clamp(left, plot_left, plot_right - w);
        const auto box_at = [&](int row) {
            return QRectF(left, plot_top + TOP_GAP + row * row_h, w, row_h);
        };
        std::optional<QRectF> placed;
        if (preferred_row < rows && is_free(box_at(preferred_row), taken))
            placed = box_at(preferred_row);
        for (int row = 0; !placed && row < rows; ++row) {
            if (is_free(box_at(row), taken))
                placed = box_at(row);
        }
        if (placed) {
            taken.append(*placed);
            // Flips between 0 and 1 after each placed label, even one that landed in a lower row;
            // an unplaced label leaves it alone.
            preferred_row = 1 - preferred_row;
        }
        boxes.append(placed);
    }
    return boxes;
}

} // namespace tavorin::graph
