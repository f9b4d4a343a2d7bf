#pragma once

#include "flight/flight.h"
#include "flight/record_tally.h"

#include <QString>
#include <QStringList>

namespace tavorin {

// The bounds a flight of this altimeter keeps. A larger memory than today's EEPROM is no
// reason to doubt a dump: only what the header and the samples say counts.
inline constexpr double MIN_BASELINE_HPA = 300.0;
inline constexpr double MAX_BASELINE_HPA = 1100.0;
inline constexpr double MAX_FLIGHT_SPAN_S = 24.0 * 60 * 60;

struct FlightPlausibility {
    bool plausible = true;
    QStringList reasons; // Turkish, one finding each; empty exactly when plausible
};

// Whether a decoded flight looks like what an altimeter recorded, or like some other file the
// decoder read as one (a text report, a CSV, zeros): the flight validation finds nothing, the
// baseline pressure lies within MIN_BASELINE_HPA..MAX_BASELINE_HPA, and neither the header's
// duration nor the samples' span is longer than a day. Synthesised records never match the
// header's record count (the summary has none), so that one finding does not count for them.
FlightPlausibility flight_plausibility(const Flight &flight);

// The same from the header, whether the records were synthesised and their tally.
FlightPlausibility flight_plausibility(const FlightHeader &header, bool records_synthesized,
                                       const RecordTally &tally);

// The log's one line on such a flight, without the ">>> UYARI: " in front.
QString implausible_flight_text(const FlightPlausibility &plausibility);

} // namespace tavorin
