#pragma once
// The rectangle that holds several: the drawing's extent, a selection's.
#include <algorithm>

#include "platform/geometry.h"

// Widens `bounds` by `r`; the first rectangle sets it.
inline void Widen(CRect& bounds, const CRect& r, bool& first)
{
    if (first) {
        bounds = r;
        first = false;
        return;
    }
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
}
