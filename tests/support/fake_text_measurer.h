#pragma once
// Fixed metrics for layout tests, independent of the fonts a machine has. With
// h = |lfHeight| (12 when 0): every character is h / 2 wide (at least 1), one more when
// the font is bold (weight 600 or more); the ascent is h and the descent h / 4, so the
// cell height is h + h / 4. A 16-unit font measures "abc" as 24 × 20, bold 27 × 20.
#include <cstdlib>

#include "common/text_measurer.h"

class FakeTextMeasurer : public TextMeasurer {
public:
    static int HeightOf(const LOGFONTW& font) { return font.lfHeight == 0 ? 12 : std::abs(font.lfHeight); }
    static int CharWidth(const LOGFONTW& font)
    {
        const int width = HeightOf(font) / 2;
        return (width > 0 ? width : 1) + (font.lfWeight >= 600 ? 1 : 0);
    }

    CSize TextExtent(const LOGFONTW& font, const QString& text) const override
    {
        ++calls;
        return CSize(CharWidth(font) * int(text.size()), FontMetrics(font).Height());
    }
    TextFontMetrics FontMetrics(const LOGFONTW& font) const override
    {
        return TextFontMetrics{HeightOf(font), HeightOf(font) / 4};
    }

    // How many lines were measured (layouts are measured once and cached).
    mutable int calls = 0;
};
