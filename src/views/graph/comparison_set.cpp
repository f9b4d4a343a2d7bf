/*
 * Keeps compared flights aligned with the shown flight's lift-off. Three parallel lists hold each
 * flight as given, its unmoved series and its shifted, drawable form, so adding, removing and
 * clearing must touch all three at the same index. Realignment rebuilds only the shown list,
 * always from the unmoved series, so shifts do not add up over repeated calls.
 */
#include "views/graph/comparison_set.h"

#include "flight/comparison_event_names.h"
#include "views/graph/graph_style.h"

namespace tavorin::graph {
namespace {

// The series is summarised once, unmoved; each alignment only moves its times.
ShownComparison shown_comparison(const ComparisonFlight &flight, const OverlaySeries &unmoved,
                                 qsizetype index, std::optional<double> shown_lift_off_s)
{
    ShownComparison shown;
    // A compared lift-off at 12.5 s against a shown one at 10 s gives -2.5, which moves an event
    // from 20 s to 17.5 s. Series and events take the same shift and stay together.
    const double shift_s = flight.lift_off_time_s && shown_lift_off_s
                               ? *shown_lift_off_s - *flight.lift_off_time_s
                               : 0.0;
    shown.series = shifted_overlay(unmoved, shift_s);
    for (const ComparisonEvent &event : flight.events)
        shown.events.append({event.time_s + shift_s, comparison_event_label(event.name)});
    shown.look = comparison_look(index);
    return shown;
}

} // namespace

ComparisonLook comparison_look(qsizetype index)
{
    switch (index) {
    case 0: return {OVERLAY_RGB, Qt::SolidLine};
    case 1: return {0xffe0e0e0, Qt::DashLine};
    default: return {0xff8a8a8a, Qt::DashDotLine};
    }
}

bool ComparisonSet::add(const ComparisonFlight &flight, std::optional<double> shown_lift_off_s)
{
    if (full())
        return false;
    // The earlier flights move to the given lift-off first; otherwise they would keep the old
    // alignment beside the new one.
    align(shown_lift_off_s);
    sources_.append(flight);
    // Without either lift-off the series stays on its own clock, as later shifts require.
    unmoved_.append(aligned_overlay(flight.name, flight.time_s, flight.altitude_m,
                                    flight.velocity_ms, std::nullopt, std::nullopt));
    shown_.append(
        shown_comparison(flight, unmoved_.constLast(), sources_.size() - 1, shown_lift_off_s_));
    return true;
}

void ComparisonSet::remove(qsizetype index)
{
    if (index < 0 || index >= sources_.size())
        return;
    sources_.removeAt(index);
    unmoved_.removeAt(index);
    shown_.removeAt(index);
    for (qsizetype i = index; i < shown_.size(); ++i)
        shown_[i].look = comparison_look(i); // the later ones take the earlier looks
}

void ComparisonSet::clear()
{
    sources_.clear();
    unmoved_.clear();
    shown_.clear();
}

void ComparisonSet::align(std::optional<double> shown_lift_off_s)
{
    // Two unknown lift-offs compare equal, so repeated calls without one also end here.
    if (shown_.size() == sources_.size() && shown_lift_off_s == shown_lift_off_s_)
        return;
    shown_lift_off_s_ = shown_lift_off_s;
    shown_.clear();
    for (qsizetype i = 0; i < sources_.size(); ++i)
        shown_.append(shown_comparison(sources_[i], unmoved_[i], i, shown_lift_off_s));
}

} // namespace tavorin::graph
