/*
 * Finds samples by time, either the nearest one to a moment or those inside a window. Each search
 * has a bisecting form for sorted times and a linear one for the rest, chosen by the caller's
 * flag, which must hold what times_are_sorted found for the same list.
 */
#include "views/graph/sample_search.h"

#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

std::optional<qsizetype> nearest_by_scan(const QList<double> &times, double target_t)
{
    std::optional<qsizetype> best;
    double best_distance = 0.0;
    for (qsizetype i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i]))
            continue;
        const double distance = std::abs(times[i] - target_t);
        // The strict comparison keeps the lowest index among equally near samples, as the
        // bisection does.
        if (!best || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

std::optional<qsizetype> nearest_by_bisection(const QList<double> &times, double target_t)
{
    if (times.isEmpty() || std::isnan(target_t))
        return std::nullopt;
    const auto begin = times.cbegin();
    const auto right = std::lower_bound(begin, times.cend(), target_t);
    if (right == begin)
        return 0;
    const double left_t = *(right - 1);
    const double left_distance = std::abs(left_t - target_t);
    // A tie goes to the earlier sample. Distances shrink towards the target, so repeats can be
    // bisected too: times 1, 1, 3 with target 2 give index 0.
    if (right == times.cend() || left_distance <= std::abs(*right - target_t)) {
        // Earlier, smaller times may round to the same distance; the lowest such index wins.
        const auto lowest = std::partition_point(
            begin, right, [&](double t) { return std::abs(t - target_t) > left_distance; });
        return lowest - begin;
    }
    return right - begin;
}

} // namespace

bool times_are_sorted(const QList<double> &times)
{
    for (qsizetype i = 0; i < times.size(); ++i) {
        // A NaN compares false with everything and would pass the order test alone, hence the
        // finiteness check.
        if (!std::isfinite(times[i]) || (i > 0 && times[i] < times[i - 1]))
            return false;
    }
    return true;
}

IndexRange sorted_visible_range(const QList<double> &sorted_times, const TimeWindow &window)
{
    const auto begin = sorted_times.cbegin();
    // Both bounds are included: times 0, 1, 1, 2 with the window 1 to 1 give the range [1, 3).
    const auto first = std::lower_bound(begin, sorted_times.cend(), window.start_t);
    const auto last = std::upper_bound(first, sorted_times.cend(), window.end_t);
    return {first - begin, last - begin};
}

qsizetype count_visible(const QList<double> &times, bool sorted, const TimeWindow &window)
{
    if (sorted)
        return sorted_visible_range(times, window).size();
    return std::count_if(times.cbegin(), times.cend(),
                         [&](double t) { return t >= window.start_t && t <= window.end_t; });
}

std::optional<qsizetype> nearest_sample(const QList<double> &times, bool sorted, double target_t)
{
    return sorted ? nearest_by_bisection(times, target_t) : nearest_by_scan(times, target_t);
}

} // namespace tavorin::graph
