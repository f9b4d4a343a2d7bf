#include "views/separating_decimals.h"

#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <string_view>

namespace tavorin {
namespace {

constexpr double SCALE[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Below this the scaled magnitude is exact to far better than FAST_MARGIN.
constexpr double FAST_LIMIT = 1e9;
// A scaled value this close to a half may round either way in binary: print it instead.
constexpr double FAST_MARGIN = 1e-5;

// The whole number the scaled magnitude rounds to, when floating point decides it for sure.
bool rounded_for_sure(double magnitude, int decimals, double &rounded)
{
    const double scaled = magnitude * SCALE[decimals];
    if (!(scaled < FAST_LIMIT))
        return false;
    const double fraction = scaled - std::floor(scaled);
    if (std::abs(fraction - 0.5) < FAST_MARGIN)
        return false;
    rounded = std::floor(scaled + 0.5);
    return true;
}

bool texts_equal(double a, double b, int decimals)
{
    fmt::memory_buffer text_a;
    fmt::memory_buffer text_b;
    fmt::format_to(std::back_inserter(text_a), "{:.{}f}", a, decimals);
    fmt::format_to(std::back_inserter(text_b), "{:.{}f}", b, decimals);
    return std::string_view(text_a.data(), text_a.size()) ==
           std::string_view(text_b.data(), text_b.size());
}

} // namespace

bool print_alike(double a, double b, int decimals)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return texts_equal(a, b, decimals);
    if (std::signbit(a) != std::signbit(b))
        return false;
    if (a == b)
        return true;
    double rounded_a = 0.0;
    double rounded_b = 0.0;
    if (rounded_for_sure(std::abs(a), decimals, rounded_a) &&
        rounded_for_sure(std::abs(b), decimals, rounded_b))
        return rounded_a == rounded_b;
    return texts_equal(a, b, decimals);
}

} // namespace tavorin
