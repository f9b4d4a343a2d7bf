#pragma once

#include <QByteArray>

namespace tavorin::examples {

// A whole flight sampled at 10 Hz, as the altimeter would record it, from a point-mass model:
// one second on the pad, a 1.4 s motor burn, a coast slowed by drag to apogee, a drogue
// opened at apogee, the main parachute opened at 150 m, and two seconds on the ground. Every
// velocity is the model's rate of climb at its sample. The dump is the 21-byte header (with
// the format magic) and the samples, padded with erased bytes to a whole 256-byte page.
QByteArray ballistic_flight_10hz();

} // namespace tavorin::examples
