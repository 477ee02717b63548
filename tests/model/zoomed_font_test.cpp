/*
 * Checks the font height CreateZoomedFont derives from the view's zoom and the drawing context's
 * dpi and mapping, through a table of cases and then the fallbacks for a null view or an unset
 * zoom.
 */
#include <gtest/gtest.h>

#include "common/render_support.h"
#include "model/services/view_context.h"
#include "model/zoomed_font.h"
#include "platform/gdi_qt.h"
#include "support/log_font.h"

TEST(ZoomedFont, HeightFollowsDeviceMappingAndZoom)
{
    // The expected heights fit height × dpi / 90 × zoom, rounded, then divided by the mapping: 20
    // × 96 / 90 is 21.33, so 21; at 200 % 42.67 gives 43. A 200 % mapping turns that 43 into 21
    // and an unzoomed 21 into 10, the half being dropped. For 12 in a 50 % mapping, 12.8 gives 13
    // and then 26.
    const struct {
        const char* what;
        std::int32_t height;
        int dpi;
        int mappingZoom; // the context's mapping in percent; 0 = one unit per pixel
        int viewZoom;
        bool applyZoom;
        std::int32_t expected;
    } cases[] = {
        {"100 %", -20, 96, 0, 100, false, -21},
        {"100 %, zoom asked", -20, 96, 0, 100, true, -21},
        {"200 %", -20, 96, 0, 200, true, -43},
        {"200 % not applied", -20, 96, 0, 200, false, -21},
        {"cell height keeps its sign", 20, 96, 0, 200, true, 43},
        {"120 dpi", -20, 120, 0, 100, false, -27},
        // In a zoomed mapping the logical height that the mapping scales back.
        {"mapping at 200 %, zoom applied", -20, 96, 200, 200, true, -21},
        {"mapping at 200 %, zoom not applied", -20, 96, 200, 200, false, -10},
        {"mapping at 50 %", -12, 96, 50, 50, false, -26},
    };
    for (const auto& c : cases) {
        RenderCanvas canvas(QSize(10, 10));
        // The dpi is passed in, so the cases do not depend on the canvas's own resolution.
        DrawContext dc(canvas.dc->painter(), c.dpi, c.dpi);
        if (c.mappingZoom > 0) {
            ASSERT_TRUE(dc.SetZoomMapping(c.mappingZoom, 100));
        }
        ViewContext view;
        view.m_zoomNum = CSize(c.viewZoom, c.viewZoom);
        view.m_zoomDen = CSize(100, 100);
        const LOGFONTW font = fontOf(c.height);
        const LOGFONTW zoomed = CreateZoomedFont(&view, dc, font, c.applyZoom);
        EXPECT_EQ(zoomed.lfHeight, c.expected) << c.what;
        EXPECT_EQ(font.lfHeight, c.height) << c.what;
        EXPECT_EQ(faceNameOf(zoomed), QStringLiteral("Calibri")) << c.what;
    }
}

TEST(ZoomedFont, WithoutAWindowTheHeightIsKept)
{
    RenderCanvas canvas(QSize(10, 10));
    EXPECT_EQ(CreateZoomedFont(nullptr, *canvas.dc, fontOf(-20), true).lfHeight, -20);
    // A zoom that was never set (0 or negative) counts as 100 %.
    ViewContext view;
    view.m_zoomNum = CSize(0, 0);
    view.m_zoomDen = CSize(-5, -5);
    EXPECT_EQ(CreateZoomedFont(&view, *canvas.dc, fontOf(-20), true).lfHeight, -21);
}
