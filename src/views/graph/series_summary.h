#pragma once

#include "views/graph/graph_mapping.h"

#include <QList>
#include <optional>

// What the graph needs of a flight's samples that depends on the data alone, found in one pass
// when the data arrives, so that a paint reads per pixel column only what it must.
namespace tavorin::graph {

// The smallest and the largest value of a run of samples, each at its first index.
struct RunExtremes {
    qsizetype low = 0;
    qsizetype high = 0;
    double low_value = 0.0;
    double high_value = 0.0;
};

// Extremes of fixed blocks of a list, so the extremes of any range cost one look per block it
// covers and one per sample at its ragged ends.
class BlockExtremes {
public:
    static constexpr qsizetype BLOCK = 32;

    BlockExtremes() = default;
    explicit BlockExtremes(const QList<double> &values);

    // The extremes of [first, last) (first < last, within the list), the lowest index on ties;
    // none when a value in the range is not finite.
    std::optional<RunExtremes> extremes(const double *values, qsizetype first,
                                        qsizetype last) const;

private:
    struct Block {
        RunExtremes extremes;
        bool finite = true;
    };
    QList<Block> blocks_;
};

// The summary of one series of the graph (the shown flight or a comparison).
struct SeriesSummary {
    bool times_sorted = false; // every time finite and none below its predecessor
    std::optional<TimeWindow> time_range;
    double altitude_max_m = 1.0;        // as altitude_maximum
    double velocity_magnitude_ms = 1.0; // as velocity_magnitude
    std::optional<double> highest_altitude_m;
    BlockExtremes altitude_blocks; // only over sorted times: a paint reads them per column
    BlockExtremes velocity_blocks;
    // Indices where the phase colour differs from that of the sample before (samples beyond
    // the phases are in phase 0), ascending.
    QList<qsizetype> colour_starts;
};

// `phases` may be shorter than `times` (or empty); `velocities` may be shorter too.
SeriesSummary summarise_series(const QList<double> &times, const QList<double> &altitudes,
                               const QList<double> &velocities, const QList<int> &phases);

} // namespace tavorin::graph
