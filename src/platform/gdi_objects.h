#pragma once
// The pen and brush a DrawContext draws with, described as the model stores them (style
// codes, widths in logical units, COLORREF colours); the context turns them into Qt pens
// and brushes at its own scale.
#include <cstdint>
#include <vector>

#include "platform/gdi_types.h"

struct GdiPen {
    std::uint32_t style = PS_SOLID; // PS_* with optional PS_GEOMETRIC, end cap and join bits
    std::int32_t width = 0; // logical units; 0 draws one device pixel at any scale
    COLORREF color = RGB(0, 0, 0);
    // With PS_USERSTYLE: lengths of the dashes and gaps in logical units, dash first.
    std::vector<std::int32_t> userStyle;

    GdiPen() = default;
    GdiPen(std::uint32_t s, std::int32_t w, COLORREF c) : style(s), width(w), color(c) {}
    static GdiPen fromLogPen(const LOGPEN& lp)
    {
        return GdiPen(lp.lopnStyle, lp.lopnWidth.x, lp.lopnColor);
    }
    static GdiPen null() { return GdiPen(PS_NULL, 0, 0); }

    std::uint32_t baseStyle() const { return style & PS_STYLE_MASK; }
    bool isNull() const { return baseStyle() == PS_NULL; }

    friend bool operator==(const GdiPen&, const GdiPen&) = default;
};

struct GdiBrush {
    std::uint32_t style = BS_SOLID; // BS_SOLID, BS_NULL or BS_HATCHED
    COLORREF color = RGB(255, 255, 255);
    std::uint32_t hatch = HS_HORIZONTAL; // HS_* when hatched

    GdiBrush() = default;
    GdiBrush(std::uint32_t s, COLORREF c, std::uint32_t h = HS_HORIZONTAL) : style(s), color(c), hatch(h) {}
    static GdiBrush solid(COLORREF c) { return GdiBrush(BS_SOLID, c); }
    static GdiBrush null() { return GdiBrush(BS_NULL, 0); }
    static GdiBrush fromLogBrush(const LOGBRUSH& lb)
    {
        // The hatch is stored pointer-wide; only small values mean anything.
        const std::uint32_t hatch = lb.lbHatch <= 0xFFFFFFFFu ? std::uint32_t(lb.lbHatch) : 0xFFFFFFFFu;
        return GdiBrush(lb.lbStyle, lb.lbColor, hatch);
    }

    bool isNull() const { return style == BS_NULL; }

    friend bool operator==(const GdiBrush&, const GdiBrush&) = default;
};
