#include "views/graph/line_samples.h"

#include "views/graph/column_reduction.h"
#include "views/graph/graph_style.h"
#include "views/graph/sample_search.h"
#include "views/graph/series_summary.h"

#include <algorithm>
#include <cmath>

namespace tavorin::graph {
namespace {

// Calls visit(i) for each visible sample in list order; one loop, so `visit` is inlined.
template <typename Visit>
void for_each_visible(const GraphFrame &frame, const GraphSeries &series, Visit visit)
{
    const bool sorted = series.times_sorted;
    const IndexRange range =
        sorted ? sorted_visible_range(series.times, frame.window) : IndexRange{0, series.size()};
    for (qsizetype i = range.first; i < range.last; ++i) {
        if (sorted || frame.shows_time(series.times[i]))
            visit(i);
    }
}

// The first index in [first, end) whose time lies in a later pixel column than `column`; the
// search gallops from `first`, so it stays near the samples just read.
qsizetype next_column_start(const GraphFrame &frame, const QList<double> &sorted_times,
                            qsizetype first, qsizetype end, double column)
{
    const auto in_column = [&](qsizetype i) {
        return std::floor(frame.time_to_x(sorted_times[i])) <= column;
    };
    qsizetype low = first; // in the column
    qsizetype step = 1;
    while (low + step < end && in_column(low + step)) {
        low += step;
        step *= 2;
    }
    const auto times = sorted_times.cbegin();
    const qsizetype high = std::min(end, low + step);
    return std::partition_point(
               times + low + 1, times + high,
               [&](double t) { return std::floor(frame.time_to_x(t)) <= column; }) -
           times;
}

// As next_column_start, searching from a guess of the column's length: the columns of evenly
// spaced samples are about equally long, so the guess is mostly right or off by one, and the
// search reads the samples around the next column's start only.
qsizetype next_column_start_near(const GraphFrame &frame, const QList<double> &sorted_times,
                                 qsizetype first, qsizetype end, double column,
                                 qsizetype guessed_length)
{
    const double *times = sorted_times.constData();
    const auto in_column = [&](qsizetype i) {
        return std::floor(frame.time_to_x(times[i])) <= column;
    };
    qsizetype low = first; // in the column
    qsizetype high = end;  // past it, or the end
    const qsizetype probe = first + std::max<qsizetype>(1, guessed_length);
    if (probe < end && in_column(probe)) {
        low = probe;
        qsizetype step = 1;
        while (low + step < end && in_column(low + step)) {
            low += step;
            step *= 2;
        }
        high = std::min(end, low + step);
    } else if (probe < end) {
        high = probe;
        qsizetype step = 1;
        while (high - step > low && !in_column(high - step)) {
            high -= step;
            step *= 2;
        }
        low = std::max(low, high - step);
    }
    return std::partition_point(
               times + low + 1, times + high,
               [&](double t) { return std::floor(frame.time_to_x(t)) <= column; }) -
           times;
}

// The end of the run of samples from `first` whose phase colour is that of `first`.
qsizetype colour_run_end(const GraphSeries &series, qsizetype first, qsizetype end)
{
    const QRgb colour = phase_rgb(series.phase_at(first));
    const qsizetype listed_end = std::min(end, series.phases.size());
    const int *phases = series.phases.constData();
    qsizetype i = first + 1;
    while (i < listed_end && (phases[i] == phases[i - 1] || phase_rgb(phases[i]) == colour))
        ++i;
    if (i < listed_end || listed_end >= end)
        return i;
    // Samples beyond the phases are in phase 0.
    return colour == phase_rgb(0) ? end : std::max(i, listed_end);
}

void reduce_sorted(const GraphFrame &frame, const GraphSeries &series, LineSamples &samples)
{
    ColumnReducer altitude_reducer(samples.altitude);
    ColumnReducer velocity_reducer(samples.velocity);
    const double *altitudes = series.altitudes.constData();
    const double *velocities = series.velocities.constData();
    const qsizetype velocity_count = series.velocities.size();
    const IndexRange range = sorted_visible_range(series.times, frame.window);
    for (qsizetype first = range.first; first < range.last;) {
        const double column = std::floor(frame.time_to_x(series.times[first]));
        const qsizetype last = next_column_start(frame, series.times, first, range.last, column);
        const qsizetype listed = std::clamp(velocity_count, first, last);
        velocity_reducer.add_run(first, listed, column, 0,
                                 [&](qsizetype i) { return velocities[i]; });
        velocity_reducer.add_run(listed, last, column, 0, [](qsizetype) { return 0.0; });
        for (qsizetype run = first; run < last;) {
            const qsizetype run_end = colour_run_end(series, run, last);
            altitude_reducer.add_run(run, run_end, column, int(phase_rgb(series.phase_at(run))),
                                     [&](qsizetype i) { return altitudes[i]; });
            run = run_end;
        }
        first = last;
    }
    altitude_reducer.finish();
    velocity_reducer.finish();
}

// Asks for the memory around `values[at]` before it is read: the reads per column jump from one
// column's start to the next, too far apart for the processor to foresee.
void prefetch_around(const double *values, qsizetype count, qsizetype at)
{
#if defined(__GNUC__)
    constexpr qsizetype REACH = BlockExtremes::BLOCK; // samples on each side
    const qsizetype first = std::max<qsizetype>(0, at - REACH);
    const qsizetype last = std::min(count, at + REACH);
    constexpr qsizetype PER_LINE = 64 / sizeof(double);
    for (qsizetype i = first; i < last; i += PER_LINE)
        __builtin_prefetch(values + i);
#else
    Q_UNUSED(values);
    Q_UNUSED(count);
    Q_UNUSED(at);
#endif
}

// Adds [first, last) of `values` by the extremes its blocks give, or sample by sample where
// a value or the column is not finite.
void add_range(ColumnReducer &reducer, const BlockExtremes &blocks, const double *values,
               qsizetype first, qsizetype last, double column, int group)
{
    if (first >= last)
        return;
    if (std::isfinite(column)) {
        if (const std::optional<RunExtremes> run = blocks.extremes(values, first, last)) {
            reducer.add_extremes(first, last, column, group, run->low, run->low_value, run->high,
                                 run->high_value);
            return;
        }
    }
    reducer.add_run(first, last, column, group, [&](qsizetype i) { return values[i]; });
}

// As reduce_sorted, reading the extremes and the colour runs from the series' summary.
void reduce_summarised(const GraphFrame &frame, const GraphSeries &series, LineSamples &samples,
                       LinePart part)
{
    const bool altitude = part != LinePart::Velocity;
    const bool velocity = part != LinePart::Altitude;
    const SeriesSummary &summary = *series.summary;
    ColumnReducer altitude_reducer(samples.altitude);
    ColumnReducer velocity_reducer(samples.velocity);
    const double *altitudes = series.altitudes.constData();
    const double *velocities = series.velocities.constData();
    const qsizetype velocity_count = series.velocities.size();
    const IndexRange range = sorted_visible_range(series.times, frame.window);
    const QList<qsizetype> &starts = summary.colour_starts;
    auto next_start = std::upper_bound(starts.cbegin(), starts.cend(), range.first);
    qsizetype guessed_length = 1;
    for (qsizetype first = range.first; first < range.last;) {
        const double column = std::floor(frame.time_to_x(series.times[first]));
        const qsizetype last =
            next_column_start_near(frame, series.times, first, range.last, column, guessed_length);
        guessed_length = last - first;
        const qsizetype ahead = last + 2 * guessed_length; // the start of the column after next
        prefetch_around(series.times.constData(), series.size(), ahead);
        if (velocity) {
            prefetch_around(velocities, velocity_count, ahead);
            const qsizetype listed = std::clamp(velocity_count, first, last);
            add_range(velocity_reducer, summary.velocity_blocks, velocities, first, listed, column,
                      0);
            velocity_reducer.add_run(listed, last, column, 0, [](qsizetype) { return 0.0; });
        }
        if (altitude)
            prefetch_around(altitudes, series.altitudes.size(), ahead);
        for (qsizetype run = first; altitude && run < last;) {
            while (next_start != starts.cend() && *next_start <= run)
                ++next_start;
            const qsizetype run_end =
                next_start == starts.cend() ? last : std::min(*next_start, last);
            add_range(altitude_reducer, summary.altitude_blocks, altitudes, run, run_end, column,
                      int(phase_rgb(series.phase_at(run))));
            run = run_end;
        }
        first = last;
    }
    altitude_reducer.finish();
    velocity_reducer.finish();
}

void reduce_unsorted(const GraphFrame &frame, const GraphSeries &series, LineSamples &samples)
{
    ColumnReducer altitude_reducer(samples.altitude);
    ColumnReducer velocity_reducer(samples.velocity);
    for_each_visible(frame, series, [&](qsizetype i) {
        const double column = std::floor(frame.time_to_x(series.times[i]));
        altitude_reducer.add(i, column, series.altitudes[i], int(phase_rgb(series.phase_at(i))));
        velocity_reducer.add(i, column, series.velocity_at(i), 0);
    });
    altitude_reducer.finish();
    velocity_reducer.finish();
}

} // namespace

LineSamples line_samples(const GraphFrame &frame, const GraphSeries &series, bool may_thin,
                         LinePart part)
{
    LineSamples samples;
    samples.visible = count_visible(series.times, series.times_sorted, frame.window);
    samples.reduced = may_thin && samples.visible > frame.plot_w();
    if (samples.reduced) {
        if (series.times_sorted && series.summary && series.summary->times_sorted)
            reduce_summarised(frame, series, samples, part);
        else if (series.times_sorted)
            reduce_sorted(frame, series, samples);
        else
            reduce_unsorted(frame, series, samples);
        return samples;
    }
    samples.altitude.reserve(samples.visible);
    for_each_visible(frame, series, [&](qsizetype i) { samples.altitude.append(i); });
    samples.velocity = samples.altitude;
    return samples;
}

QList<double> velocity_arc_lengths(const GraphFrame &frame, const GraphSeries &series,
                                   const QList<qsizetype> &kept)
{
    // The path's points, computed with the scales as factors (a sum of lengths needs no more
    // precision than that).
    const double t0 = frame.window.start_t;
    const double x_scale = frame.plot_w() / (frame.window.end_t - t0);
    const double m = frame.velocity_magnitude_ms;
    const double y_scale = frame.plot_h() / (2 * m);
    const double bottom = TOP_MARGIN + frame.plot_h();
    const double *times = series.times.constData();
    const double *velocities = series.velocities.constData();
    const qsizetype velocity_count = series.velocities.size();

    QList<double> arcs;
    arcs.reserve(kept.size());
    double arc = 0.0;
    bool joined = false; // the previous visible point was finite
    double previous_x = 0.0;
    double previous_y = 0.0;
    const auto step = [&](qsizetype i) {
        const double v = i < velocity_count ? velocities[i] : 0.0;
        const double x = LEFT_MARGIN + (times[i] - t0) * x_scale;
        const double y = bottom - (v + m) * y_scale;
        if (std::isfinite(x) && std::isfinite(y)) {
            if (joined) {
                const double dx = x - previous_x;
                const double dy = y - previous_y;
                // Recorded velocities repeat a lot; a flat step needs no root.
                arc += dy == 0.0 ? std::abs(dx) : std::sqrt(dx * dx + dy * dy);
            }
            previous_x = x;
            previous_y = y;
            joined = true;
        } else {
            joined = false;
            arc = 0.0;
        }
    };

    if (!series.times_sorted) {
        qsizetype next_kept = kept.isEmpty() ? -1 : kept.first();
        qsizetype kept_at = 0;
        for_each_visible(frame, series, [&](qsizetype i) {
            step(i);
            if (i == next_kept) {
                arcs.append(arc);
                ++kept_at;
                next_kept = kept_at < kept.size() ? kept[kept_at] : -1;
            }
        });
        return arcs;
    }

    // Sorted: the visible samples are one range, walked from kept sample to kept sample. Where
    // the path is joined, a stretch is first summed without the finiteness tests, the same
    // operations in the same order; a point that is not finite makes that sum infinite or NaN,
    // and the stretch is then walked again sample by sample.
    qsizetype i = sorted_visible_range(series.times, frame.window).first;
    for (const qsizetype target : kept) {
        if (i <= target && !joined)
            step(i++);
        const qsizetype listed_end = std::min(target + 1, velocity_count);
        if (joined && i < listed_end) {
            double sum = arc;
            double x0 = previous_x;
            double y0 = previous_y;
            for (qsizetype j = i; j < listed_end; ++j) {
                const double x = LEFT_MARGIN + (times[j] - t0) * x_scale;
                const double y = bottom - (velocities[j] + m) * y_scale;
                const double dx = x - x0;
                const double dy = y - y0;
                sum += dy == 0.0 ? std::abs(dx) : std::sqrt(dx * dx + dy * dy);
                x0 = x;
                y0 = y;
            }
            if (std::isfinite(sum)) {
                arc = sum;
                previous_x = x0;
                previous_y = y0;
                i = listed_end;
            }
        }
        for (; i <= target; ++i)
            step(i);
        arcs.append(arc);
    }
    return arcs;
}

} // namespace tavorin::graph
