#include "model/zoomed_font.h"

#include <cstdlib>

#include "common/geometry_helpers.h"
#include "model/services/view_context.h"
#include "platform/draw_context.h"

LOGFONTW CreateZoomedFont(const ViewContext* view, const DrawContext& dc, const LOGFONTW& font, bool applyZoom)
{
    LOGFONTW zoomed = font;
    if (!view)
        return zoomed;

    // Single precision, in this order, as the stored layouts were measured.
    float height = float(font.lfHeight) * float(dc.GetDeviceCaps(LOGPIXELSY)) / 72.0f;
    const CSize windowExt = dc.GetMapMode() == MM_TEXT ? CSize(1, 1) : dc.GetWindowExt();
    const CSize viewportExt = dc.GetMapMode() == MM_TEXT ? CSize(1, 1) : dc.GetViewportExt();
    // Magnitudes only: a mapping with y pointing up must not turn a character height into
    // a cell height.
    height = height * float(std::abs(windowExt.cy)) / float(std::abs(viewportExt.cy));
    if (applyZoom) {
        const int numerator = view->m_zoomNum.cx > 0 ? view->m_zoomNum.cx : 100;
        const int denominator = view->m_zoomDen.cx > 0 ? view->m_zoomDen.cx : 100;
        height = height * float(numerator) / float(denominator);
    }
    height = height * 0.78f * 100.0f / 96.0f;
    zoomed.lfHeight = TruncToInt32(height);
    return zoomed;
}
