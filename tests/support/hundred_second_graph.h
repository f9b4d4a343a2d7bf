#pragma once

// The graph widget at 400 x 300 showing samples one second apart, 0 .. 100 s, climbing 1 m per
// second; powered from 10 s on.

#include <QList>
#include <QSize>

#include "views/simple_graph_widget.h"

namespace tavorin::test {

constexpr QSize HUNDRED_SECOND_GRAPH_SIZE(400, 300);

inline void show_hundred_seconds(SimpleGraphWidget &widget)
{
    QList<double> times;
    QList<double> altitudes;
    QList<int> phases;
    for (int i = 0; i <= 100; ++i) {
        times.append(i);
        altitudes.append(i);
        phases.append(i < 10 ? 1 : 3);
    }
    phases[10] = 2;
    widget.resize(HUNDRED_SECOND_GRAPH_SIZE);
    widget.set_data(times, altitudes, QList<double>(times.size(), 1.0), phases);
}

} // namespace tavorin::test
