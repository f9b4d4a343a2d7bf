/*
 * Looks up a phase code's entry and, on a miss, stores its name with the UTF-8 form, so later
 * calls skip the conversion.
 */
#include "flight/phase_name_cache.h"

#include "flight/flight_phases.h"

namespace tavorin {

const PhaseNameCache::Entry &PhaseNameCache::entry(int phase)
{
    auto found = entries_.constFind(phase);
    if (found == entries_.constEnd()) {
        const QString name = FlightPhases::get_phase_name(phase);
        found = entries_.insert(phase, Entry{name, name.toUtf8()});
    }
    return *found;
}

} // namespace tavorin
