/*
 * Closes and opens the runs that ColumnReducer gathers. start_run flushes the open run first, so
 * indices reach the kept list in order, and after a sample that is not finite no run stays open.
 */
#include "views/graph/column_reduction.h"

#include <algorithm>

namespace tavorin::graph {

void ColumnReducer::start_run(qsizetype index, double column, double value, int group)
{
    flush();
    if (!std::isfinite(value) || !std::isfinite(column)) {
        kept_.append(index);
        return;
    }
    open_ = true;
    column_ = column;
    group_ = group;
    first_ = low_ = high_ = last_ = index;
    low_value_ = high_value_ = value;
}

void ColumnReducer::flush()
{
    if (!open_)
        return;
    open_ = false;
    kept_.append(first_);
    // Sorting restores list order: first 3, low 7, high 5, last 9 yields 3, 5, 7, 9, and
    // coinciding indices are written once.
    const qsizetype middle[2] = {std::min(low_, high_), std::max(low_, high_)};
    for (const qsizetype index : middle) {
        if (index != kept_.last() && index != last_)
            kept_.append(index);
    }
    if (last_ != kept_.last())
        kept_.append(last_);
}

} // namespace tavorin::graph
