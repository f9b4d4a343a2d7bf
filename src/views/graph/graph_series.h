#pragma once

#include <QList>

// Read-only view of the plotted samples: the four parallel lists and what is known about them.
namespace tavorin::graph {

struct SeriesSummary;

struct GraphSeries {
    const QList<double> &times;
    const QList<double> &altitudes;
    const QList<double> &velocities;
    const QList<int> &phases;
    bool times_sorted = false;
    // What the data alone decides, found once when it arrived; none makes a paint find what it
    // needs itself.
    const SeriesSummary *summary = nullptr;

    qsizetype size() const { return times.size(); }
    // A sample beyond the end of `velocities` moves at 0.0 m/s.
    double velocity_at(qsizetype i) const { return i < velocities.size() ? velocities[i] : 0.0; }
    // A sample beyond the end of `phases` is in phase 0.
    int phase_at(qsizetype i) const { return i < phases.size() ? phases[i] : 0; }
};

} // namespace tavorin::graph
