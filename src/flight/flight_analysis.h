#pragma once

// What a flier asks of a recorded flight: when each stage began and the figures that judge it.
//
// Events (time s from the first sample, altitude m), each absent when its phase never appears:
//   lift_off  the first sample of powered flight (phase 2)
//   burnout   the first sample of coasting (phase 3)
//   apogee    the first sample of the apogee phase (4); without one, the highest sample (the
//             first of equal highest); absent only for a flight without records
//   drogue    the first sample of drogue descent (phase 5)
//   main      the first sample of main-parachute descent (phase 6)
//   landing   the first sample of landed (phase 7)
//
// Figures, each absent when what it needs is missing:
//   apogee_m, apogee_ft        the highest sample's altitude (1 ft = 0.3048 m)
//   time_to_apogee_s           apogee event time - lift-off time
//   boost_time_s               burnout time - lift-off time
//   max_ascent_velocity_ms     the largest velocity among the samples of phases 2 and 3
//   max_descent_speed_ms       the largest downward speed (positive m/s) among the samples of
//                              phases 4 to 7
//   drogue_descent_rate_ms     mean descent rate under drogue (positive m/s when coming down):
//                              minus the least-squares slope of altitude over time across every
//                              phase-5 sample (at least two at different times)
//   main_descent_rate_ms       the same across every phase-6 sample
//   landing_speed_ms           the same slope over the samples of the last second before the
//                              landing event (landing sample excluded), or over the last five
//                              samples before it when that second holds fewer than five
//   flight_time_s              landing time - lift-off time
//   sample_rate                the header's duration against the span of the samples at the
//                              configured rate (see sample_rate_check.h)
//
// A flight whose samples were synthesised from a summary measured only its apogee: the figures
// hold the summary's apogee alone (from_summary set), and there are no events.

#include "flight/flight.h"
#include "flight/sample_rate_check.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavorin {

enum class FlightEventKind { LiftOff, Burnout, Apogee, Drogue, Main, Landing };

struct FlightEvent {
    FlightEventKind kind = FlightEventKind::LiftOff;
    double time_s = 0.0;
    double altitude_m = 0.0;
};

struct FlightFigures {
    std::optional<double> apogee_m;
    std::optional<double> apogee_ft;
    std::optional<double> time_to_apogee_s;
    std::optional<double> boost_time_s;
    std::optional<double> max_ascent_velocity_ms;
    std::optional<double> max_descent_speed_ms;
    std::optional<double> drogue_descent_rate_ms;
    std::optional<double> main_descent_rate_ms;
    std::optional<double> landing_speed_ms;
    std::optional<double> flight_time_s;
    std::optional<SampleRateCheck> sample_rate;
    bool from_summary = false; // the samples were made from the summary; only apogee is measured
};

struct FlightAnalysis {
    std::optional<FlightEvent> lift_off;
    std::optional<FlightEvent> burnout;
    std::optional<FlightEvent> apogee;
    std::optional<FlightEvent> drogue;
    std::optional<FlightEvent> main;
    std::optional<FlightEvent> landing;
    FlightFigures figures;

    // The events present, in the order above (which is also their order in a normal flight).
    QList<FlightEvent> events() const;
};

// Events and figures of a flight whose records were decoded at `frequency_hz`.
FlightAnalysis analyse_flight(const Flight &flight, double frequency_hz);

// A short Turkish label of an event for tables and graph markers ("Kalkış", "Yanma sonu",
// "Apogee", "Drogue", "Ana paraşüt", "İniş").
QString flight_event_label(FlightEventKind kind);

constexpr double METRES_PER_FOOT = 0.3048;

} // namespace tavorin
