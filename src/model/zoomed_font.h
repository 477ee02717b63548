#pragma once
// Fonts that follow the device, the mapping and the zoom of a diagram window.
#include "platform/gdi_types.h"

class DrawContext;
class ViewContext;

// The description `font` with its height scaled for the context and the window: height ×
// the context's vertical dpi / 72 × its vertical window extent / viewport extent (so that
// the mapping's own scale is undone), × the window's horizontal zoom when `applyZoom` is
// set, × 0.78 × 100 / 96, truncated toward zero; the sign of the height carries through.
// Without a window the height is kept. Select the result into the context to draw with it.
LOGFONTW CreateZoomedFont(const ViewContext* view, const DrawContext& dc, const LOGFONTW& font, bool applyZoom);
