#pragma once

// A compared flight's column of the analysis page: its figures where its data allows them and
// how far the shown flight is from each (shown less compared).

#include "common/length_unit.h"
#include "flight/comparison_figures.h"
#include "flight/flight_analysis.h"

#include <QList>
#include <QString>

namespace tavorin {

// One cell per row of figure_rows, in its order: "850.25 m (2789.5 ft), Δ −12.30 m", "—" where
// the compared flight has no such figure; the difference is left out where the shown flight
// has none.
QList<QString> comparison_figure_cells(const FlightFigures &shown,
                                       const ComparisonFigures &compared,
                                       LengthUnit unit = LengthUnit::Metres);

} // namespace tavorin
