#pragma once

#include <QString>

namespace tavorin {

// The Turkish label of a compared flight's event: LIFTOFF "Kalkış", BURNOUT "Yanma sonu",
// APOGEE "Apogee", DROGUE "Drogue", MAIN "Ana paraşüt", LANDING and GROUND_HIT "İniş"; any
// other name (a simulator's own, IGNITION, LAUNCHROD, ...) as written.
QString comparison_event_label(const QString &name);

} // namespace tavorin
