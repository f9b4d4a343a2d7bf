/*
 * Reduces a decoded flight to its events and figures in one pass over the records. The pass takes
 * the first record of a phase as that phase's event, tracks the speed extremes and feeds the
 * descent fits; figures that span two events are worked out after the loop. An event whose phase
 * never occurs stays empty, except the apogee, which falls back to the highest record. A
 * synthesised flight skips the pass and gets only its apogee, from the header.
 */
#include "flight/flight_analysis.h"

#include "flight/flight_phases.h"
#include "flight/internal/analysis_steps.h"

#include <algorithm>

namespace tavorin {
namespace {

FlightEvent event_at(FlightEventKind kind, const FlightRecord &record)
{
    return {kind, record.time_s, record.altitude_m()};
}

// Minus the slope over the last second (or the last five samples) before records[landing].
std::optional<double> landing_speed(const QList<FlightRecord> &records, qsizetype landing)
{
    const double window_start_s = records[landing].time_s - LANDING_WINDOW_S;
    qsizetype first = landing;
    // The walk back stops at the first record older than the window, so it relies on records being
    // in time order.
    while (first > 0 && records[first - 1].time_s >= window_start_s)
        --first;
    // With one sample a second the window holds a single earlier record, so the start moves back
    // to five before the landing, or to record 0 when there are fewer.
    if (landing - first < LANDING_MIN_SAMPLES)
        first = std::max<qsizetype>(0, landing - LANDING_MIN_SAMPLES);
    SlopeFit fit;
    // The landing record itself stays out of the fit. A landing at index 0 adds no points at all.
    for (qsizetype i = first; i < landing; ++i)
        fit.add(records[i].time_s, records[i].altitude_m());
    return descent_rate(fit);
}

} // namespace

QList<FlightEvent> FlightAnalysis::events() const
{
    QList<FlightEvent> present;
    // The list fixes the order of the result; events are not sorted by time.
    for (const std::optional<FlightEvent> *event :
         {&lift_off, &burnout, &apogee, &drogue, &main, &landing}) {
        if (*event)
            present.append(**event);
    }
    return present;
}

FlightAnalysis analyse_flight(const Flight &flight, double frequency_hz)
{
    FlightAnalysis analysis;
    FlightFigures &figures = analysis.figures;
    // Made-up records would only yield figures of the synthesiser's own shape, so they are not
    // measured. The header's summary is used instead: 30480 cm gives 304.8 m.
    if (flight.records_synthesized) {
        figures.from_summary = true;
        figures.apogee_m = flight.header.max_alt_cm / 100.0;
        figures.apogee_ft = *figures.apogee_m / METRES_PER_FOOT;
        return analysis;
    }
    figures.sample_rate = check_sample_rate(flight, frequency_hz);
    const QList<FlightRecord> &records = flight.records;
    if (records.isEmpty())
        return analysis;

    qsizetype highest = 0;
    qsizetype landing = -1;
    std::optional<double> max_ascent_ms;
    std::optional<double> max_descent_ms;
    SlopeFit drogue_fit;
    SlopeFit main_fit;
    // Later records of a phase leave its event alone, so returning to a phase does not move it.
    const auto first_of = [](std::optional<FlightEvent> &event, FlightEventKind kind,
                             const FlightRecord &record) {
        if (!event)
            event = event_at(kind, record);
    };

    for (qsizetype i = 0; i < records.size(); ++i) {
        const FlightRecord &record = records[i];
        // The strict comparison keeps the earliest of equal heights: 500, 520, 520 selects the
        // second record.
        if (record.alt_cm > records[highest].alt_cm)
            highest = i;
        switch (record.phase) {
        case FlightPhases::POWERED_FLIGHT:
            first_of(analysis.lift_off, FlightEventKind::LiftOff, record);
            break;
        case FlightPhases::COASTING:
            first_of(analysis.burnout, FlightEventKind::Burnout, record);
            break;
        case FlightPhases::APOGEE:
            first_of(analysis.apogee, FlightEventKind::Apogee, record);
            break;
        case FlightPhases::DROGUE_DESCENT:
            first_of(analysis.drogue, FlightEventKind::Drogue, record);
            drogue_fit.add(record.time_s, record.altitude_m());
            break;
        case FlightPhases::MAIN_DESCENT:
            first_of(analysis.main, FlightEventKind::Main, record);
            main_fit.add(record.time_s, record.altitude_m());
            break;
        case FlightPhases::LANDED:
            if (landing < 0) {
                landing = i;
                analysis.landing = event_at(FlightEventKind::Landing, record);
            }
            break;
        default: break;
        }
        const double velocity_ms = record.velocity_ms_float();
        // Starting from the first velocity rather than from 0 keeps an all-negative series honest:
        // -4 then -2 gives -2.
        if (record.phase == FlightPhases::POWERED_FLIGHT || record.phase == FlightPhases::COASTING)
            max_ascent_ms = std::max(max_ascent_ms.value_or(velocity_ms), velocity_ms);
        // The range test depends on the numeric order of the phase constants. Velocity is positive
        // upward, so -12 m/s counts as a descent of 12.
        if (record.phase >= FlightPhases::APOGEE && record.phase <= FlightPhases::LANDED)
            max_descent_ms = std::max(max_descent_ms.value_or(-velocity_ms), -velocity_ms);
    }

    // This has to come before the time to apogee is computed, which reads the event.
    if (!analysis.apogee)
        analysis.apogee = event_at(FlightEventKind::Apogee, records[highest]);

    // The height comes from the highest record even when the apogee event is the first record of
    // its phase, so the two can differ.
    figures.apogee_m = records[highest].altitude_m();
    figures.apogee_ft = *figures.apogee_m / METRES_PER_FOOT;
    figures.time_to_apogee_s = difference(analysis.apogee, analysis.lift_off);
    figures.boost_time_s = difference(analysis.burnout, analysis.lift_off);
    figures.max_ascent_velocity_ms = max_ascent_ms;
    figures.max_descent_speed_ms = max_descent_ms;
    figures.drogue_descent_rate_ms = descent_rate(drogue_fit);
    figures.main_descent_rate_ms = descent_rate(main_fit);
    if (landing >= 0)
        figures.landing_speed_ms = landing_speed(records, landing);
    figures.flight_time_s = difference(analysis.landing, analysis.lift_off);
    return analysis;
}

QString flight_event_label(FlightEventKind kind)
{
    switch (kind) {
    case FlightEventKind::LiftOff: return QStringLiteral("Kalkış");
    case FlightEventKind::Burnout: return QStringLiteral("Yanma sonu");
    case FlightEventKind::Apogee: return QStringLiteral("Apogee");
    case FlightEventKind::Drogue: return QStringLiteral("Drogue");
    case FlightEventKind::Main: return QStringLiteral("Ana paraşüt");
    case FlightEventKind::Landing: return QStringLiteral("İniş");
    }
    return {};
}

} // namespace tavorin
