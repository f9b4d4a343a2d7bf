#pragma once

#include <QtGlobal>

// How many fixed decimals tell neighbouring times apart, for axis ticks and table cells alike.
namespace tavorin {

// Beyond this many decimals no shown time is told apart further.
inline constexpr int MAX_SEPARATING_DECIMALS = 9;

// True when `a` and `b` give the same "{:.Nf}" text with N = `decimals` (0..9): rounded from the
// exact binary value with ties to even, a negative value keeping its "-" even at zero.
bool print_alike(double a, double b, int decimals);

// The fewest decimals, at least `base_decimals` and at most MAX_SEPARATING_DECIMALS, at which
// every two neighbouring values that differ print differently. Equal neighbours and values that
// are not finite are never told apart. `value_at(i)` gives value i of `count`.
//
// One pass per decimal tried; a pass ends at its first pair that prints alike, and a pair at
// least one unit of the last decimal apart needs no printing at all.
template <typename ValueAt>
int separating_decimals(qsizetype count, const ValueAt &value_at, int base_decimals)
{
    static constexpr double UNIT[] = {1.0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};
    for (int decimals = base_decimals; decimals < MAX_SEPARATING_DECIMALS; ++decimals) {
        // Slightly above one unit, so a rounded difference never passes for a whole unit.
        const double surely_apart = UNIT[decimals] * (1.0 + 1e-9);
        bool separated = true;
        double previous = count > 0 ? static_cast<double>(value_at(0)) : 0.0;
        for (qsizetype i = 1; i < count && separated; ++i) {
            const double current = static_cast<double>(value_at(i));
            const double gap = current > previous ? current - previous : previous - current;
            // gap < surely_apart is false for a gap that is NaN, so test it this way round.
            if (gap < surely_apart && current != previous &&
                print_alike(previous, current, decimals))
                separated = false;
            previous = current;
        }
        if (separated)
            return decimals;
    }
    return MAX_SEPARATING_DECIMALS;
}

} // namespace tavorin
