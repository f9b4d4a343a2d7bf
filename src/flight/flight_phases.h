#pragma once

#include <QString>

namespace tavorin {

// Phase codes of a flight and their Turkish display names; never instantiated.
class FlightPhases {
public:
    FlightPhases() = delete;

    static constexpr int UNKNOWN = 0;
    static constexpr int GROUND = 1;
    static constexpr int POWERED_FLIGHT = 2;
    static constexpr int COASTING = 3;
    static constexpr int APOGEE = 4;
    static constexpr int DROGUE_DESCENT = 5;
    static constexpr int MAIN_DESCENT = 6;
    static constexpr int LANDED = 7;

    // The display name of codes 0 to 7; "Bilinmeyen Faz ({phase})" for any other code.
    static QString get_phase_name(int phase);
};

} // namespace tavorin
