#pragma once

#include <QPointF>
#include <cmath>

namespace tavorin {

// A point that can be drawn: both coordinates finite (not NaN, not infinite).
inline bool is_finite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

} // namespace tavorin
