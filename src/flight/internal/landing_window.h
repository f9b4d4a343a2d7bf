#pragma once

#include <QtGlobal>

namespace tavorin {

// The last second before landing is read for the landing speed; with fewer samples than this
// in it (a low rate), this many samples before landing are read instead.
inline constexpr double LANDING_WINDOW_S = 1.0;
inline constexpr qsizetype LANDING_MIN_SAMPLES = 5;

} // namespace tavorin
