#pragma once
// Measuring of text lines for the layout of element texts. Layouts are measured at zoom
// 100, where one logical unit is one pixel at 96 dpi; the layout code asks through this
// interface so that its arithmetic can be tested with fixed metrics.
#include <QString>

#include "platform/gdi_types.h"
#include "platform/geometry.h"

// Vertical metrics of a font in pixels: the cell height is ascent + descent.
struct TextFontMetrics {
    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width and cell height of one line of `text` in `font` (heights as stored:
    // negative for a character height, positive for a cell height).
    virtual CSize TextExtent(const LOGFONTW& font, const QString& text) const = 0;
    virtual TextFontMetrics FontMetrics(const LOGFONTW& font) const = 0;
};

// The installed fonts (with the stand-ins of the Windows faces) measured by Qt at 96 dpi,
// as a DrawContext without zoom draws them.
class QtTextMeasurer : public TextMeasurer {
public:
    CSize TextExtent(const LOGFONTW& font, const QString& text) const override;
    TextFontMetrics FontMetrics(const LOGFONTW& font) const override;
};
