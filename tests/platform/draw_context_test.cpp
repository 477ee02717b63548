#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <array>
#include <memory>

#include "platform/draw_context.h"
#include "platform/gdi_qt.h"
#include "support/shared_dir.h"

namespace {

constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;

LOGFONTW testFont(std::int32_t height = -12)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    setFaceName(lf, u"Calibri");
    return lf;
}

// An image on a grey background with a painter and a context on it.
class DrawContextTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }

    void reset(QRgb background = kGrey, QSize size = QSize(100, 100))
    {
        dc.reset();
        painter.reset();
        image = QImage(size, QImage::Format_ARGB32);
        image.fill(background);
        painter = std::make_unique<QPainter>(&image);
        dc = std::make_unique<DrawContext>(painter.get(), 96, 96);
    }
    // Ends the painting so that the image can be read.
    const QImage& finish()
    {
        dc.reset();
        painter.reset();
        return image;
    }
    QRgb at(int x, int y) const { return image.pixel(x, y); }
    // Row y from x0 to x1 as characters: '#' black, '.' white, ' ' grey, '?' anything else.
    std::string row(int y, int x0, int x1) const
    {
        std::string s;
        for (int x = x0; x <= x1; ++x) {
            const QRgb p = image.pixel(x, y);
            s += p == kBlack ? '#' : p == kWhite ? '.' : p == kGrey ? ' ' : p == kRed ? 'r' : '?';
        }
        return s;
    }
    std::string column(int x, int y0, int y1) const
    {
        std::string s;
        for (int y = y0; y <= y1; ++y) {
            const QRgb p = image.pixel(x, y);
            s += p == kBlack ? '#' : p == kWhite ? '.' : p == kGrey ? ' ' : p == kRed ? 'r' : '?';
        }
        return s;
    }
    // Bounding box of the pixels of `area` (default: all) that differ from `background`;
    // empty when none does.
    QRect inkBox(QRgb background, QRect area = QRect()) const
    {
        area = area.isNull() ? image.rect() : area.intersected(image.rect());
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<DrawContext> dc;
};

} // namespace

TEST_F(DrawContextTest, RectangleCoversLeftToRightMinusOne)
{
    // Both a one-pixel pen (width 0) and a 1-unit inside-frame pen, as elements use.
    for (const GdiPen& pen : {GdiPen(PS_SOLID, 0, 0), GdiPen(PS_INSIDEFRAME, 1, 0)}) {
        reset();
        dc->SelectPen(pen);
        dc->SelectBrush(GdiBrush::solid(RGB(255, 255, 255)));
        EXPECT_TRUE(dc->Rectangle(10, 10, 20, 20));
        finish();
        EXPECT_EQ(row(10, 8, 21), "  ##########  ");
        EXPECT_EQ(row(15, 8, 21), "  #........#  ");
        EXPECT_EQ(row(19, 8, 21), "  ##########  ");
        EXPECT_EQ(column(15, 8, 21), "  #........#  ");
        EXPECT_EQ(at(20, 20), kGrey);
    }
}

TEST_F(DrawContextTest, RectangleAtTwoHundredPercent)
{
    ASSERT_TRUE(dc->SetZoomMapping(200, 100));
    dc->SelectPen(GdiPen(PS_INSIDEFRAME, 1, 0)); // one logical unit: two pixels, kept inside
    dc->SelectBrush(GdiBrush::solid(RGB(255, 255, 255)));
    dc->Rectangle(10, 10, 20, 20);
    finish();
    EXPECT_EQ(row(30, 18, 41), "  ##................##  ");
    EXPECT_EQ(column(30, 18, 41), "  ##................##  ");

    reset();
    dc->SetZoomMapping(200, 100);
    dc->SelectStockObject(BLACK_PEN); // width 0 stays one pixel at any zoom
    dc->Rectangle(10, 10, 20, 20);
    finish();
    EXPECT_EQ(row(30, 18, 41), "  #..................#  ");
}

TEST_F(DrawContextTest, RectanglePenAndBrushVariants)
{
    // Without a pen the fill stops one pixel short on the right and at the bottom.
    dc->SelectStockObject(NULL_PEN);
    dc->SelectStockObject(BLACK_BRUSH);
    dc->Rectangle(10, 10, 20, 20);
    finish();
    EXPECT_EQ(row(12, 8, 21), "  #########   ");
    EXPECT_EQ(column(12, 8, 21), "  #########   ");

    // A wide ordinary pen straddles the outline; an inside-frame pen stays within.
    reset();
    dc->SelectPen(GdiPen(PS_SOLID, 3, 0));
    dc->SelectStockObject(WHITE_BRUSH);
    dc->Rectangle(10, 10, 30, 30);
    finish();
    EXPECT_EQ(row(20, 7, 32), "  ###................###  ");

    reset();
    dc->SelectPen(GdiPen(PS_INSIDEFRAME, 3, 0));
    dc->SelectStockObject(WHITE_BRUSH);
    dc->Rectangle(10, 10, 30, 30);
    finish();
    EXPECT_EQ(row(20, 7, 32), "   ###..............###   ");

    // A hollow brush leaves the inside alone; reversed corners draw the same rectangle.
    reset();
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(20, 20, 10, 10);
    finish();
    EXPECT_EQ(row(15, 8, 21), "  #        #  ");
}

TEST_F(DrawContextTest, LinesLeaveOutTheirLastPoint)
{
    dc->MoveTo(10, 5);
    EXPECT_TRUE(dc->LineTo(20, 5));
    EXPECT_EQ(dc->GetCurrentPosition(), CPoint(20, 5));
    dc->LineTo(20, 10);
    const CPoint points[] = {{30, 30}, {40, 30}, {40, 35}};
    EXPECT_TRUE(dc->Polyline(points));
    EXPECT_FALSE(dc->Polyline(std::span(points, 1)));
    finish();
    EXPECT_EQ(row(5, 8, 22), "  ###########  "); // 10..19 from the first line, 20 from the second
    EXPECT_EQ(column(20, 4, 11), " #####  ");
    EXPECT_EQ(row(30, 28, 42), "  ###########  ");
    EXPECT_EQ(column(40, 29, 36), " #####  ");
}

TEST_F(DrawContextTest, StyledPensLeaveGaps)
{
    struct Case {
        std::uint32_t style;
        const char* start; // the first pixels of a long horizontal line
    };
    const Case cases[] = {
        {PS_DASH, "##################      ####"},
        {PS_DOT, "###   ###   ###   ###   ### "},
        {PS_DASHDOT, "#########      ###      ####"},
        {PS_DASHDOTDOT, "#########   ###   ###   ####"},
    };
    for (const Case& c : cases) {
        reset();
        dc->SelectPen(GdiPen(c.style, 0, 0));
        dc->SetBkMode(TRANSPARENT);
        dc->MoveTo(0, 50);
        dc->LineTo(99, 50);
        finish();
        EXPECT_EQ(row(50, 0, 27), c.start) << c.style;
    }

    // Opaque background: the gaps take the background colour.
    reset();
    dc->SelectPen(GdiPen(PS_DOT, 0, 0));
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(255, 0, 0));
    dc->MoveTo(0, 50);
    dc->LineTo(12, 50);
    finish();
    EXPECT_EQ(row(50, 0, 13), "###rrr###rrr  ");

    // A geometric user style in logical units follows the zoom: one unit on, four off.
    reset();
    dc->SetZoomMapping(200, 100);
    GdiPen grid(PS_GEOMETRIC | PS_USERSTYLE, 1, 0);
    grid.userStyle = {1, 4};
    dc->SelectPen(grid);
    dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(0, 10);
    dc->LineTo(20, 10);
    finish();
    EXPECT_EQ(row(20, 0, 21), "##        ##        ##");
    EXPECT_EQ(row(19, 0, 21), "##        ##        ##"); // two pixels thick
    EXPECT_EQ(row(21, 0, 3), "    ");
}

TEST_F(DrawContextTest, MappingConversions)
{
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 100);
    EXPECT_EQ(dc->LPtoDP(CPoint(7, -3)), CPoint(7, -3)); // MM_TEXT

    ASSERT_TRUE(dc->SetZoomMapping(150, 100, CPoint(30, 40)));
    EXPECT_EQ(dc->GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc->LPtoDP(CPoint(10, 10)), CPoint(-15, -25));
    EXPECT_EQ(dc->DPtoLP(CPoint(-15, -25)), CPoint(10, 10));
    EXPECT_EQ(dc->LPtoDP(CRect(10, 10, 20, 20)), CRect(-15, -25, 0, -10));
    EXPECT_EQ(dc->LPtoDP(CSize(3, -3)), CSize(5, -5)); // 4.5 rounds away from zero
    EXPECT_EQ(dc->DPtoLP(CSize(15, 15)), CSize(10, 10));
    EXPECT_EQ(dc->transform().map(QPointF(10, 10)), QPointF(-15, -25));

    // Exact integer conversion where a real-valued one lands just below the half.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetViewportOrg(CPoint());
    ASSERT_TRUE(dc->SetWindowExt(CSize(6, 6)));
    ASSERT_TRUE(dc->SetViewportExt(CSize(5, 5)));
    EXPECT_EQ(dc->LPtoDP(CPoint(3, -3)), CPoint(3, -3)); // 2.5 -> 3, -2.5 -> -3

    // A higher resolution scales like a zoom: 192 dpi at 100 % is two pixels a unit.
    reset();
    DrawContext hiDpi(painter.get(), 192, 192);
    hiDpi.SetZoomMapping(100, 100);
    EXPECT_EQ(hiDpi.LPtoDP(CPoint(5, 6)), CPoint(10, 12));
    EXPECT_EQ(hiDpi.GetDeviceCaps(LOGPIXELSY), 192);
}

TEST_F(DrawContextTest, BadMappingsAreRefused)
{
    dc->SetMapMode(MM_ANISOTROPIC);
    EXPECT_FALSE(dc->SetWindowExt(CSize(0, 5)));
    EXPECT_FALSE(dc->SetViewportExt(CSize(5, 0)));
    EXPECT_FALSE(dc->SetZoomMapping(0, 100));
    EXPECT_FALSE(dc->SetZoomMapping(100, -1));
    EXPECT_EQ(dc->SetMapMode(42), 0);
    EXPECT_EQ(dc->GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc->LPtoDP(CPoint(9, 9)), CPoint(9, 9)); // extents still 1:1

    // Extreme coordinates saturate instead of overflowing.
    dc->SetZoomMapping(800, 1);
    EXPECT_EQ(dc->LPtoDP(CPoint(std::numeric_limits<std::int32_t>::max(), 0)).x,
        std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(dc->Rectangle(-2000000000, -2000000000, 2000000000, 2000000000)); // no crash
}

TEST_F(DrawContextTest, TextAlignment)
{
    dc->SelectFont(testFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc->TextOut(20, 50, u"Hgy"_qs);
    finish();
    QRect ink = inkBox(kGrey);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.bottom(), 50); // bottom alignment: the whole text above the point
    EXPECT_GE(ink.bottom(), 46); // and close to it (descenders reach down)
    EXPECT_GE(ink.left(), 20);

    reset();
    dc->SelectFont(testFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_RIGHT | TA_TOP);
    dc->TextOut(60, 50, u"Hgy"_qs);
    finish();
    ink = inkBox(kGrey);
    EXPECT_GE(ink.top(), 50);
    EXPECT_LT(ink.right(), 60);
    EXPECT_GT(ink.right(), 55);

    // Baseline: capitals sit on the line, descenders go below it; centred around x.
    reset();
    dc->SelectFont(testFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_CENTER | TA_BASELINE);
    dc->TextOut(50, 50, u"HHHH"_qs);
    finish();
    ink = inkBox(kGrey);
    EXPECT_EQ(ink.bottom(), 49);
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 50, 2);
}

TEST_F(DrawContextTest, OpaqueTextFillsItsCell)
{
    dc->SelectFont(testFont());
    dc->SetBkColor(RGB(255, 0, 0));
    dc->SetTextColor(RGB(0, 0, 0));
    dc->TextOut(10, 10, u"x"_qs);
    const CSize extent = dc->GetTextExtent(u"x"_qs);
    finish();
    EXPECT_EQ(at(10, 10), kRed); // the cell starts at the point (top-left alignment)
    EXPECT_EQ(at(10 + extent.cx - 1, 10 + extent.cy - 1), kRed);
    EXPECT_EQ(at(10 + extent.cx, 10), kGrey);
    EXPECT_EQ(at(10, 10 + extent.cy), kGrey);
}

TEST_F(DrawContextTest, FontsFollowTheZoomButExtentsStayLogical)
{
    dc->SelectFont(testFont(-12));
    EXPECT_EQ(dc->GetDeviceFont().pixelSize(), 12);
    const CSize at100 = dc->GetTextExtent(u"Entité"_qs);
    dc->SetZoomMapping(200, 100);
    EXPECT_EQ(dc->GetDeviceFont().pixelSize(), 24);
    const CSize at200 = dc->GetTextExtent(u"Entité"_qs);
    EXPECT_NEAR(at200.cx, at100.cx, 1);
    EXPECT_NEAR(at200.cy, at100.cy, 1);
}

// Lines are kept shaped from one paint to the next: drawn again, after many other lines, in
// another font of the same text, at another zoom, underlined or with a tab, each comes out as
// the painter itself draws it, at the same place.
TEST_F(DrawContextTest, TextDrawnAgainMatchesThePainterPixelForPixel)
{
    LOGFONTW bold = testFont(-13);
    bold.lfWeight = FW_BOLD;
    LOGFONTW underlined = testFont(-12);
    underlined.lfUnderline = 1;
    LOGFONTW italicSerif = testFont(-15);
    italicSerif.lfItalic = 1;
    setFaceName(italicSerif, u"Times New Roman");
    const struct {
        LOGFONTW font;
        int zoom;
        const char16_t* text;
    } cases[] = {
        {testFont(-12), 100, u"id_client"},
        {bold, 100, u"id_client"},
        {testFont(-12), 200, u"id_client"},
        {underlined, 100, u"Client"},
        {italicSerif, 100, u"Commande passée ffi"},
        {testFont(-12), 100, u"0,n\t1,1"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        QImage expected;
        for (int round = 0; round < 3; ++round) {
            reset(kWhite, QSize(260, 60));
            dc->SetZoomMapping(c.zoom, 100);
            dc->SelectFont(c.font);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            dc->TextOut(5, 5, text);
            const QFont font = dc->GetDeviceFont();
            finish();
            if (round == 0) {
                // What the painter draws, the line shaped on the spot.
                QImage own(image.size(), image.format());
                own.fill(kWhite);
                QPainter p(&own);
                p.setFont(font);
                p.setPen(Qt::black);
                const QFontMetrics fm(p.font(), &own);
                const int left = 5 * c.zoom / 100;
                p.drawText(QPoint(left, left + fm.ascent()), text);
                p.end();
                expected = own;
            }
            EXPECT_EQ(image, expected) << qPrintable(text) << " zoom " << c.zoom << " round " << round;
            if (round == 1 && &c == &cases[0]) {
                // Many other lines drawn meanwhile: what was kept of this one makes room.
                reset(kWhite, QSize(260, 60));
                dc->SelectFont(c.font);
                for (int i = 0; i < 17000; ++i)
                    dc->TextOut(5, 5, QString::number(i));
            }
        }
    }
}

TEST_F(DrawContextTest, DrawTextInARectangle)
{
    dc->SelectFont(testFont());
    dc->SetBkMode(TRANSPARENT);
    CRect box(10, 10, 90, 40);
    const int height = dc->DrawText(u"Mm"_qs, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const CSize extent = dc->GetTextExtent(u"Mm"_qs);
    finish();
    const QRect ink = inkBox(kGrey);
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 50, 2);
    EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 25, 3);
    EXPECT_EQ(height, (30 - extent.cy) / 2 + extent.cy); // from the top to the text's bottom

    // Measuring: right and bottom fit the text, "&&" counts as one "&", nothing is drawn.
    reset();
    dc->SelectFont(testFont());
    CRect calc(5, 5, 6, 6);
    EXPECT_EQ(dc->DrawText(u"a&&b\nsecond line"_qs, calc, DT_CALCRECT), 2 * extent.cy);
    EXPECT_EQ(calc.left, 5);
    EXPECT_EQ(calc.right, 5 + dc->GetTextExtent(u"second line"_qs).cx);
    EXPECT_EQ(calc.bottom, 5 + 2 * extent.cy);
    CRect prefixed(0, 0, 1, 1);
    dc->DrawText(u"a&&b"_qs, prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed.Width(), dc->GetTextExtent(u"a&b"_qs).cx);
    CRect raw(0, 0, 1, 1);
    dc->DrawText(u"a&&b"_qs, raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(raw.Width(), dc->GetTextExtent(u"a&&b"_qs).cx);
    finish();
    EXPECT_TRUE(inkBox(kGrey).isEmpty());

    // Clipped to the rectangle unless DT_NOCLIP.
    for (const bool clip : {true, false}) {
        reset();
        dc->SelectFont(testFont());
        dc->SetBkMode(TRANSPARENT);
        CRect narrow(10, 10, 20, 30);
        dc->DrawText(u"WWWWWWWW"_qs, narrow, DT_LEFT | (clip ? 0u : DT_NOCLIP));
        finish();
        if (clip)
            EXPECT_LT(inkBox(kGrey).right(), 20);
        else
            EXPECT_GT(inkBox(kGrey).right(), 30);
    }
}

TEST_F(DrawContextTest, InvertRectInvertsAndASecondCallRestores)
{
    dc->FillSolidRect(CRect(0, 0, 50, 50), RGB(10, 20, 30));
    EXPECT_TRUE(dc->InvertRect(CRect(10, 10, 20, 20)));
    finish();
    EXPECT_EQ(at(10, 10), qRgb(245, 235, 225));
    EXPECT_EQ(at(19, 19), qRgb(245, 235, 225));
    EXPECT_EQ(at(20, 19), qRgb(10, 20, 30));
    EXPECT_EQ(at(60, 60), kGrey);

    const QImage before = image;
    painter = std::make_unique<QPainter>(&image);
    dc = std::make_unique<DrawContext>(painter.get());
    dc->PatBlt(10, 10, 10, 10, DSTINVERT);
    dc->PatBlt(10, 10, 10, 10, DSTINVERT);
    EXPECT_FALSE(dc->PatBlt(0, 0, 5, 5, 0x00CC0020)); // other raster operations are not offered
    finish();
    EXPECT_EQ(image, before);
}

TEST_F(DrawContextTest, NotMixModeLineDrawnTwiceLeavesNoTrace)
{
    dc->FillSolidRect(CRect(0, 0, 100, 100), RGB(200, 100, 50));
    dc->SetROP2(R2_NOT);
    dc->MoveTo(5, 5);
    dc->LineTo(80, 60);
    finish();
    EXPECT_EQ(at(5, 5), qRgb(55, 155, 205));
    const QImage once = image;

    painter = std::make_unique<QPainter>(&image);
    dc = std::make_unique<DrawContext>(painter.get());
    dc->SetROP2(R2_NOT);
    dc->MoveTo(5, 5);
    dc->LineTo(80, 60);
    finish();
    EXPECT_EQ(inkBox(qRgb(200, 100, 50)), QRect());
    EXPECT_NE(once, image);
}

TEST_F(DrawContextTest, ClipRegionsAndSavedStates)
{
    dc->SetZoomMapping(200, 100);
    EXPECT_EQ(dc->GetClipBox(), CRect(0, 0, 50, 50)); // the whole device, in logical units

    const int saved = dc->SaveDC();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(dc->ExcludeClipRect(CRect(10, 10, 20, 20)), COMPLEXREGION);
    dc->SelectStockObject(NULL_PEN);
    dc->SelectStockObject(BLACK_BRUSH);
    dc->FillRect(CRect(0, 0, 50, 50), GdiBrush::solid(RGB(255, 0, 0)));
    dc->SetMapMode(MM_TEXT);
    EXPECT_TRUE(dc->RestoreDC(saved));
    EXPECT_FALSE(dc->RestoreDC(saved)); // that state is used up

    // Back to the zoom, the white brush, the black pen and no clip.
    EXPECT_EQ(dc->GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc->GetCurrentBrush(), GdiBrush::solid(RGB(255, 255, 255)));
    EXPECT_EQ(dc->IntersectClipRect(CRect(30, 30, 40, 40)), SIMPLEREGION);
    EXPECT_EQ(dc->GetClipBox(), CRect(30, 30, 40, 40));
    dc->Rectangle(25, 25, 45, 45);
    EXPECT_EQ(dc->SelectClipRgn(nullptr), SIMPLEREGION);
    finish();

    EXPECT_EQ(at(30, 30), kGrey); // excluded while the red fill ran
    EXPECT_EQ(at(39, 39), kGrey);
    EXPECT_EQ(at(40, 40), kRed);
    EXPECT_EQ(at(50, 50), kRed); // the rectangle's outline was outside the later clip
    EXPECT_EQ(at(60, 60), kWhite); // its inside was within
    EXPECT_EQ(at(79, 79), kWhite);
    EXPECT_EQ(at(80, 80), kRed);
}

TEST_F(DrawContextTest, ClipOfThePainterIsKept)
{
    painter->setClipRect(QRect(0, 0, 50, 100));
    {
        DrawContext inner(painter.get());
        EXPECT_EQ(inner.GetClipBox(), CRect(0, 0, 50, 100));
        inner.SelectClipRgn(nullptr); // removes only the context's own clip
        inner.FillRect(CRect(0, 0, 100, 100), GdiBrush::solid(RGB(0, 0, 0)));
    }
    finish();
    EXPECT_EQ(at(49, 10), kBlack);
    EXPECT_EQ(at(50, 10), kGrey);
}

TEST_F(DrawContextTest, HatchedBrushes)
{
    dc->SelectStockObject(NULL_PEN);
    dc->SelectBrush(GdiBrush(BS_HATCHED, RGB(0, 0, 0), HS_HORIZONTAL));
    dc->SetBkMode(TRANSPARENT);
    dc->FillRect(CRect(0, 0, 16, 16), dc->GetCurrentBrush());
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(255, 0, 0));
    dc->FillRect(CRect(20, 0, 36, 16), dc->GetCurrentBrush());
    dc->SelectBrush(GdiBrush(BS_HATCHED, RGB(0, 0, 0), HS_FDIAGONAL));
    dc->SetBkMode(TRANSPARENT);
    dc->FillRect(CRect(40, 0, 56, 16), dc->GetCurrentBrush());
    finish();

    int lines = 0;
    for (int y = 0; y < 16; ++y) {
        const std::string r = row(y, 0, 15);
        if (r == std::string(16, '#'))
            ++lines;
        else
            EXPECT_EQ(r, std::string(16, ' ')) << y;
        EXPECT_EQ(row(y, 20, 35), r == std::string(16, '#') ? r : std::string(16, 'r')) << y;
    }
    EXPECT_EQ(lines, 2); // one line every 8 pixels
    // Falling diagonal: the next pixel of a line is one step right and one step down.
    int x = 40;
    while (at(x, 0) != kBlack)
        ++x;
    EXPECT_EQ(at(x + 1, 1), kBlack);
}

TEST_F(DrawContextTest, EllipsePolygonAndRoundRect)
{
    dc->SelectStockObject(BLACK_BRUSH);
    dc->Ellipse(10, 10, 31, 31);
    const CPoint triangle[] = {{50, 10}, {70, 10}, {50, 30}};
    dc->Polygon(triangle);
    dc->RoundRect(10, 50, 41, 81, 12, 12);
    finish();

    EXPECT_EQ(inkBox(kGrey, QRect(0, 0, 40, 40)), QRect(10, 10, 21, 21));
    EXPECT_EQ(at(10, 10), kGrey); // the ellipse leaves the corners
    EXPECT_EQ(at(20, 10), kBlack);
    EXPECT_EQ(at(55, 12), kBlack);
    EXPECT_EQ(at(68, 28), kGrey); // beyond the hypotenuse
    EXPECT_EQ(at(10, 50), kGrey); // rounded corner
    EXPECT_EQ(at(25, 50), kBlack);
    EXPECT_EQ(at(10, 65), kBlack);
    EXPECT_EQ(inkBox(kGrey, QRect(0, 45, 50, 50)), QRect(10, 50, 31, 31));
}

TEST_F(DrawContextTest, AntialiasingOnlyWhenAsked)
{
    auto greys = [this] {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (image.pixel(x, y) != kWhite && image.pixel(x, y) != kBlack)
                    ++n;
        return n;
    };
    for (const bool smooth : {false, true}) {
        reset(kWhite);
        dc->SetAntialiased(smooth);
        dc->SelectPen(GdiPen(PS_SOLID, 2, 0));
        dc->MoveTo(10, 10);
        dc->LineTo(90, 40);
        dc->Ellipse(20, 50, 80, 90);
        finish();
        if (smooth)
            EXPECT_GT(greys(), 50);
        else
            EXPECT_EQ(greys(), 0);
    }
}

TEST_F(DrawContextTest, ContextOnAnInactivePainterDoesNothing)
{
    QPainter idle;
    DrawContext none(&idle);
    EXPECT_FALSE(none.Rectangle(0, 0, 10, 10));
    EXPECT_FALSE(none.TextOut(0, 0, u"x"_qs));
    EXPECT_FALSE(none.InvertRect(CRect(0, 0, 5, 5)));
    CRect r(0, 0, 10, 10);
    EXPECT_EQ(none.DrawText(u"x"_qs, r, 0), 0);
    EXPECT_EQ(none.GetTextExtent(u"x"_qs), CSize());
    DrawContext null(nullptr);
    EXPECT_FALSE(null.LineTo(5, 5));
}

// Pictures for a reviewer: the same little diagram at 100 % and 200 %.
TEST_F(DrawContextTest, WritesSamplePictures)
{
    for (const int zoom : {100, 200}) {
        reset(kWhite, QSize(3 * zoom, 2 * zoom));
        dc->SetZoomMapping(zoom, 100);
        dc->SelectPen(GdiPen(PS_INSIDEFRAME, 1, RGB(0, 0, 0)));
        dc->SelectBrush(GdiBrush::solid(RGB(0xFF, 0xF2, 0xCC)));
        dc->RoundRect(10, 10, 130, 90, 16, 16);
        dc->SelectFont(testFont(-14));
        dc->SetBkMode(TRANSPARENT);
        CRect title(10, 12, 130, 30);
        dc->DrawText(u"Entité"_qs, title, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->MoveTo(10, 30);
        dc->LineTo(130, 30);
        dc->SelectFont(testFont(-12));
        dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
        dc->TextOut(16, 50, u"code_client"_qs);
        dc->TextOut(16, 66, u"nom_client"_qs);
        dc->SelectPen(GdiPen(PS_DASH, 0, RGB(0, 0, 255)));
        dc->MoveTo(130, 50);
        dc->LineTo(200, 50);
        dc->SetAntialiased(true);
        dc->SelectPen(GdiPen(PS_SOLID, 2, RGB(200, 0, 0)));
        dc->SelectBrush(GdiBrush(BS_HATCHED, RGB(200, 0, 0), HS_DIAGCROSS));
        dc->Ellipse(200, 20, 290, 80);
        dc->SetAntialiased(false);
        dc->InvertRect(CRect(126, 86, 134, 94));
        finish();
        const QString path =
            QDir(testsupport::outputDir()).filePath(QStringLiteral("draw_context_%1.png").arg(zoom));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}
