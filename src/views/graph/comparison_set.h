#pragma once

#include "flight/comparison_flight.h"
#include "views/graph/graph_overlay.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

// The compared flights laid over the shown one: up to three, each in its own grey and dash, each
// moved so that its lift-off meets the shown flight's.
namespace tavorin::graph {

inline constexpr qsizetype MAX_COMPARISONS = 3;

// How one comparison is drawn: the first as a solid grey line, the others lighter or darker
// and dashed, so each stays apart where the lines cross.
struct ComparisonLook {
    QRgb rgb = 0;
    Qt::PenStyle altitude_style = Qt::SolidLine;
};
ComparisonLook comparison_look(qsizetype index);

// A compared flight's event on the shown flight's clock, with its Turkish label.
struct ShownComparisonEvent {
    double time_s = 0.0;
    QString label;
};

struct ShownComparison {
    OverlaySeries series; // aligned
    QList<ShownComparisonEvent> events;
    ComparisonLook look;
    // The lines of the last paint; a repaint in the same frame (a new shown flight with the
    // same lift-off) draws them again without the samples.
    mutable OverlayLineCache lines;
};

class ComparisonSet {
public:
    // Adds a flight after the others, its lift-off met with `shown_lift_off_s`; false (nothing
    // changed) when three are shown already.
    bool add(const ComparisonFlight &flight, std::optional<double> shown_lift_off_s);
    void remove(qsizetype index);
    void clear();
    // Moves every flight so its lift-off meets `shown_lift_off_s` (unmoved when either is
    // unknown); nothing is redone when that time is the one they are aligned to already.
    void align(std::optional<double> shown_lift_off_s);

    bool empty() const { return sources_.isEmpty(); }
    bool full() const { return sources_.size() >= MAX_COMPARISONS; }
    qsizetype size() const { return sources_.size(); }
    const QList<ComparisonFlight> &flights() const { return sources_; }
    const QList<ShownComparison> &shown() const { return shown_; }

private:
    QList<ComparisonFlight> sources_; // as given, on their own clocks
    QList<OverlaySeries> unmoved_;    // each source's series and summary, on its own clock
    QList<ShownComparison> shown_;
    std::optional<double> shown_lift_off_s_;
};

} // namespace tavorin::graph
