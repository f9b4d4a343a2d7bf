#pragma once

#include <QList>

// Read-only view of the plotted samples: the four parallel lists and what is known about them.
namespace tavorin::graph {

struct GraphSeries {
    const QList<double> &times;
    const QList<double> &altitudes;
    const QList<double> &velocities;
    const QList<int> &phases;
    bool times_sorted = false;

    qsizetype size() const { return times.size(); }
    // A sample beyond the end of `velocities` moves at 0.0 m/s.
    double velocity_at(qsizetype i) const { return i < velocities.size() ? velocities[i] : 0.0; }
    // A sample beyond the end of `phases` is in phase 0.
    int phase_at(qsizetype i) const { return i < phases.size() ? phases[i] : 0; }
};

} // namespace tavorin::graph
