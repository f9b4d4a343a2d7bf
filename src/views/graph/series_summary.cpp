/*
 * Boils a series down to what a paint needs: its time range, its scales, the extremes of each
 * block of 32 values and the places where the phase colour changes. Blocks are built only when the
 * times are sorted. A query scans the raw values at its two ragged ends and takes stored blocks
 * between them, merging from left to right so that the earlier index wins a tie. The blocks keep
 * no copy of the values, so a query must pass the same, unchanged data they were built from.
 */
#include "views/graph/series_summary.h"

#include "views/graph/graph_style.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavorin::graph {
namespace {

// Widens `into` by `part`, which follows it in the list: on ties the earlier index stays.
void merge(RunExtremes &into, const RunExtremes &part)
{
    if (part.low_value < into.low_value) {
        into.low_value = part.low_value;
        into.low = part.low;
    }
    if (part.high_value > into.high_value) {
        into.high_value = part.high_value;
        into.high = part.high;
    }
}

// The extremes of [first, last), first < last; `finite` is cleared by a value that is not.
RunExtremes scan(const double *values, qsizetype first, qsizetype last, bool &finite)
{
    // A NaN compares false with everything, so it never replaces an extreme, but one at `first`
    // stays in the result. Callers must therefore look at `finite` before they use the run.
    RunExtremes run{first, first, values[first], values[first]};
    bool all_finite = std::isfinite(values[first]);
    for (qsizetype i = first + 1; i < last; ++i) {
        const double value = values[i];
        all_finite &= std::isfinite(value);
        if (value < run.low_value) {
            run.low_value = value;
            run.low = i;
        }
        if (value > run.high_value) {
            run.high_value = value;
            run.high = i;
        }
    }
    finite = all_finite;
    return run;
}

// The extremes of a whole block: the values first, without branches, then their first places.
RunExtremes scan_block(const double *values, qsizetype first, qsizetype last, bool &finite)
{
    double low_value = values[first];
    double high_value = low_value;
    double finite_sum = 0.0; // stays 0 while every value is finite
    for (qsizetype i = first; i < last; ++i) {
        const double value = values[i];
        low_value = value < low_value ? value : low_value;
        high_value = value > high_value ? value : high_value;
        // Infinity or NaN minus itself is NaN, and the sum then stays NaN, so one such value fails
        // the test after the loop.
        finite_sum += value - value;
    }
    finite = finite_sum == 0.0;
    // Must come before the searches: if `low_value` were NaN, no entry would equal it and the loop
    // would run past the block.
    if (!finite)
        return {first, first, values[first], values[first]};
    RunExtremes run{first, first, low_value, high_value};
    while (values[run.low] != low_value)
        ++run.low;
    while (values[run.high] != high_value)
        ++run.high;
    return run;
}

} // namespace

BlockExtremes::BlockExtremes(const QList<double> &values)
{
    const double *data = values.constData();
    const qsizetype count = values.size();
    // Rounds up: 70 values give (70 + 31) / 32 = 3 blocks, the last with 6 values.
    blocks_.resize((count + BLOCK - 1) / BLOCK);
    Block *block = blocks_.data();
    for (qsizetype first = 0; first < count; first += BLOCK, ++block)
        block->extremes = scan_block(data, first, std::min(count, first + BLOCK), block->finite);
}

std::optional<RunExtremes> BlockExtremes::extremes(const double *values, qsizetype first,
                                                   qsizetype last) const
{
    bool finite = true;
    // Rounds `first` up and `last` down to block borders: [10, 100) takes blocks 1 and 2 and scans
    // 10 to 31 and 96 to 99. A short last block is never looked up, because `end_whole` stops
    // before it.
    const qsizetype first_whole = (first + BLOCK - 1) / BLOCK;
    const qsizetype end_whole = last / BLOCK;
    if (first_whole >= end_whole) { // no whole block inside
        const RunExtremes run = scan(values, first, last, finite);
        return finite ? std::optional(run) : std::nullopt;
    }
    const qsizetype head_end = first_whole * BLOCK;
    std::optional<RunExtremes> run;
    if (first < head_end) {
        run = scan(values, first, head_end, finite);
        if (!finite)
            return std::nullopt;
    }
    for (qsizetype b = first_whole; b < end_whole; ++b) {
        const Block &block = blocks_[b];
        if (!block.finite)
            return std::nullopt;
        if (run)
            merge(*run, block.extremes);
        else
            run = block.extremes;
    }
    const qsizetype tail_first = end_whole * BLOCK;
    if (tail_first < last) {
        const RunExtremes tail = scan(values, tail_first, last, finite);
        if (!finite)
            return std::nullopt;
        // `run` is set here, since at least one whole block was taken above.
        merge(*run, tail);
    }
    return run;
}

SeriesSummary summarise_series(const QList<double> &times, const QList<double> &altitudes,
                               const QList<double> &velocities, const QList<int> &phases)
{
    SeriesSummary summary;
    const qsizetype count = std::min(times.size(), altitudes.size());
    const double *time = times.constData();
    bool sorted = true;
    for (qsizetype i = 0; i < times.size(); ++i) // no branch: the order holds almost always
        sorted &= std::isfinite(time[i]) & (i == 0 || time[i] >= time[i - 1]);
    summary.times_sorted = sorted;
    // An empty list counts as sorted, so it is kept away from first() and last(); its time range
    // stays unset.
    if (sorted && !times.isEmpty()) {
        summary.time_range = TimeWindow{times.first(), times.last()};
    } else {
        for (const double t : times) {
            if (!std::isfinite(t))
                continue;
            if (!summary.time_range)
                summary.time_range = TimeWindow{t, t};
            summary.time_range->start_t = std::min(summary.time_range->start_t, t);
            summary.time_range->end_t = std::max(summary.time_range->end_t, t);
        }
    }

    // Values that are not finite are left out of the scales.
    const auto finite_or = [](double value, double otherwise) {
        // The difference is 0 only for a finite value. Otherwise the caller's current maximum
        // comes back and nothing changes.
        return value - value == 0.0 ? value : otherwise;
    };
    double highest = -std::numeric_limits<double>::infinity();
    for (const double a : altitudes) {
        const double candidate = finite_or(a, highest);
        highest = candidate > highest ? candidate : highest;
    }
    if (highest != -std::numeric_limits<double>::infinity())
        summary.highest_altitude_m = highest;
    // With no finite altitude `highest` is still minus infinity, and the scale falls back to 1.0.
    summary.altitude_max_m = std::max(1.0, highest);
    double magnitude = 1.0;
    for (const double v : velocities) {
        const double candidate = finite_or(std::abs(v), magnitude);
        magnitude = candidate > magnitude ? candidate : magnitude;
    }
    summary.velocity_magnitude_ms = magnitude;

    if (summary.times_sorted) {
        summary.altitude_blocks = BlockExtremes(altitudes);
        summary.velocity_blocks = BlockExtremes(velocities);
    }
    const auto rgb_at = [&](qsizetype i) { return phase_rgb(i < phases.size() ? phases[i] : 0); };
    if (count > 0) {
        QRgb previous = rgb_at(0);
        // One index past the phases is enough, as all later samples share the colour of phase 0.
        // With 10 samples and phases {1, 1, 2} the loop ends after index 3, where phase 2 gives
        // way to phase 0.
        const qsizetype listed = std::min(count, phases.size() + 1);
        for (qsizetype i = 1; i < listed; ++i) {
            const QRgb rgb = rgb_at(i);
            // Colours are compared, not phases, so two phases drawn alike start no new run.
            if (rgb != previous)
                summary.colour_starts.append(i);
            previous = rgb;
        }
    }
    return summary;
}

} // namespace tavorin::graph
