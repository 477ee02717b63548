/*
 * Rounds reals to int32 and builds CRect from Qt's rectangles, whose sizes become exclusive edges.
 */
#include "platform/geometry.h"

#include <cmath>
#include <limits>

std::int32_t roundToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::round(v); // halves away from zero
    // Limits are tested before the cast, which is undefined for values out of range.
    if (r >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

CRect::CRect(const QRect& r)
    : left(r.x()), top(r.y()), right(geometry_detail::wrap(std::int64_t(r.x()) + r.width())),
      bottom(geometry_detail::wrap(std::int64_t(r.y()) + r.height()))
{
}

// Edges are rounded, not the width: x 0.4 with width 1.2 gives 0 and 2.
CRect::CRect(const QRectF& r)
    : left(roundToInt32(r.x())), top(roundToInt32(r.y())), right(roundToInt32(r.x() + r.width())),
      bottom(roundToInt32(r.y() + r.height()))
{
}
