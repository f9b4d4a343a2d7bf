#pragma once

#include "views/graph/graph_mapping.h"

#include <QList>
#include <optional>

// Finding samples by time: binary search on sorted times, linear scans otherwise. Times that are
// not finite are never visible and never nearest.
namespace tavorin::graph {

// True when every time is finite and no time is smaller than its predecessor.
bool times_are_sorted(const QList<double> &times);

// Indices [first, last) of a sorted list whose times lie in the window, bounds included.
struct IndexRange {
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype size() const { return last - first; }
};
IndexRange sorted_visible_range(const QList<double> &sorted_times, const TimeWindow &window);

// Number of samples whose time lies in the window, bounds included.
qsizetype count_visible(const QList<double> &times, bool sorted, const TimeWindow &window);

// The sample whose time is nearest to `target_t`, the lowest index on equal distance; none when
// no time is finite.
std::optional<qsizetype> nearest_sample(const QList<double> &times, bool sorted, double target_t);

} // namespace tavorin::graph
