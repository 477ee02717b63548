#pragma once
// The pen of a line style (solid, dash, dot, dash-dot, dash-dot-dot), made for the device
// context and, when asked, as the matching smooth pen, with dashes that scale with the
// line width.
#include <cstdint>

#include "platform/gdi_objects.h"
#include "platform/gdi_types.h"

class QPen;

// `style` & 0xF picks the pattern: PS_SOLID (kept as given, geometric when wider than 1),
// PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT (geometric user styles whose dashes and gaps
// are multiples of `dashUnit`, in logical units). A width below 1 counts as 1.
// `smoothPen`, when given, gets the width, the colour made opaque, flat caps and the same
// pattern in pen widths, with `smoothDashLength` as the dash unit (a dotted pen of width 1
// is drawn 1.8 wide so that its dots show). False, both pens untouched, for another code.
bool CreateStylePen(GdiPen& pen, std::uint32_t style, int width, COLORREF colour, int dashUnit,
    QPen* smoothPen = nullptr, float smoothDashLength = 0.0f);
