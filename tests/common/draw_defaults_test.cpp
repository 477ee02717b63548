// The drawing defaults every element inherits: fill brushes and outline pen per pass,
// emphasis, handles and the border point.
#include <gtest/gtest.h>

#include "model/draw_kinds.h"
#include "render_support.h"
#include "support/fake_services.h"
#include "support/test_elements.h"

namespace {

// An element with three handles, the second one unset.
class HandleElement : public TestElement {
public:
    using TestElement::TestElement;
    int GetHandleCount() override { return 3; }
    CPoint GetHandle(int index) override
    {
        switch (index) {
        case 1: return CPoint(20, 20);
        case 2: return CPoint(-9999, -9999);
        default: return CPoint(60, 40);
        }
    }
};

class DrawDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModelSettings& s = t.doc.m_settings;
        s.CouleurOmbreTexte = RGB(1, 1, 1);
        s.CouleurOmbreEntite = RGB(2, 2, 2);
        s.CouleurOmbreRelation = RGB(3, 3, 3);
    }

    TestDocument t;
    RenderCanvas canvas{QSize(80, 60)};
};

} // namespace

TEST_F(DrawDefaults, ShadowBrushOfTheTypesGroup)
{
    const struct { int kind; bool made; COLORREF colour; } cases[] = {
        {DrawKind::Titre, true, RGB(1, 1, 1)},      {DrawKind::Crayon, true, RGB(1, 1, 1)},
        {DrawKind::Entite, true, RGB(2, 2, 2)},     {DrawKind::Regle, true, RGB(2, 2, 2)},
        {DrawKind::Relation, true, RGB(3, 3, 3)},   {DrawKind::Arc, false, 0},
        {DrawKind::Texte, false, 0},
    };
    for (const auto& c : cases) {
        TestElement e(&t.doc, c.kind);
        GdiBrush brush = GdiBrush::solid(RGB(9, 9, 9));
        GdiBrush brush2 = brush;
        EXPECT_EQ(e.CreateFillBrush(&t.view, *canvas.dc, brush, true), c.made) << c.kind;
        EXPECT_EQ(e.CreateFill2Brush(&t.view, *canvas.dc, brush2, true), c.made) << c.kind;
        if (c.made) {
            EXPECT_EQ(brush, GdiBrush::solid(c.colour)) << c.kind;
            EXPECT_EQ(brush2, GdiBrush::solid(c.colour)) << c.kind;
        }
    }
}

TEST_F(DrawDefaults, NormalPassUsesTheWorkingFillsAndPen)
{
    TestElement e(&t.doc, DrawKind::Entite);
    e.m_logbrush = LOGBRUSH{BS_HATCHED, RGB(10, 20, 30), HS_CROSS};
    e.m_logbrush2 = LOGBRUSH{BS_SOLID, RGB(40, 50, 60), 0};
    e.m_logpen = LOGPEN{PS_DASH, {2, 2}, RGB(70, 80, 90)};
    GdiBrush brush, brush2;
    GdiPen pen;
    ASSERT_TRUE(e.CreateFillBrush(&t.view, *canvas.dc, brush, false));
    ASSERT_TRUE(e.CreateFill2Brush(&t.view, *canvas.dc, brush2, false));
    ASSERT_TRUE(e.CreateOutlinePen(&t.view, *canvas.dc, pen, false));
    EXPECT_EQ(brush, GdiBrush(BS_HATCHED, RGB(10, 20, 30), HS_CROSS));
    EXPECT_EQ(brush2, GdiBrush::solid(RGB(40, 50, 60)));
    EXPECT_EQ(pen, GdiPen(PS_DASH, 2, RGB(70, 80, 90)));

    ASSERT_TRUE(e.CreateOutlinePen(&t.view, *canvas.dc, pen, true));
    EXPECT_TRUE(pen.isNull());

    // An element of an external model is outlined dotted in its own width and colour.
    e.m_bDerive = 1;
    ASSERT_TRUE(e.CreateOutlinePen(&t.view, *canvas.dc, pen, false));
    EXPECT_EQ(pen.style, PS_GEOMETRIC | PS_USERSTYLE);
    EXPECT_EQ(pen.width, 2);
    EXPECT_EQ(pen.color, RGB(70, 80, 90));
    EXPECT_EQ(pen.userStyle, (std::vector<std::int32_t>{1, 5}));
    // A picture export at twice the size scales the document's metrics: the dots keep
    // their spacing on the picture.
    t.doc.m_metriques.ScaleSettings(2.0);
    ASSERT_TRUE(e.CreateOutlinePen(&t.view, *canvas.dc, pen, false));
    EXPECT_EQ(pen.userStyle, (std::vector<std::int32_t>{1, 10}));
}

TEST_F(DrawDefaults, EmphasisSelectsARedPenAndPutsTheOldOneBack)
{
    TestElement e(&t.doc, DrawKind::Entite);
    const GdiPen outline(PS_SOLID, 1, RGB(0, 0, 0));
    canvas.dc->SelectPen(outline);

    // Not emphasised: nothing changes, and the end has nothing to put back.
    e.BeginEmphasis(&t.view, *canvas.dc, false);
    EXPECT_EQ(canvas.dc->GetCurrentPen(), outline);
    canvas.dc->SelectPen(GdiPen(PS_DOT, 1, RGB(5, 5, 5)));
    e.EndEmphasis(*canvas.dc);
    EXPECT_EQ(canvas.dc->GetCurrentPen(), GdiPen(PS_DOT, 1, RGB(5, 5, 5)));
    canvas.dc->SelectPen(outline);

    e.m_bEmphase = 1;
    e.BeginEmphasis(&t.view, *canvas.dc, true); // never in the shadow pass
    EXPECT_EQ(canvas.dc->GetCurrentPen(), outline);

    e.BeginEmphasis(&t.view, *canvas.dc, false);
    EXPECT_EQ(canvas.dc->GetCurrentPen().color, RGB(255, 0, 0));
    EXPECT_EQ(canvas.dc->GetCurrentPen().width, 3);
    e.EndEmphasis(*canvas.dc);
    EXPECT_EQ(canvas.dc->GetCurrentPen(), outline);
    // A second end puts nothing back.
    canvas.dc->SelectPen(GdiPen(PS_DOT, 1, RGB(5, 5, 5)));
    e.EndEmphasis(*canvas.dc);
    EXPECT_EQ(canvas.dc->GetCurrentPen(), GdiPen(PS_DOT, 1, RGB(5, 5, 5)));
}

TEST_F(DrawDefaults, HandlesAreInvertedSquares)
{
    HandleElement e(&t.doc, DrawKind::Entite);
    e.DrawHandles(&t.view, *canvas.dc);
    RenderCanvas twice(QSize(80, 60));
    e.DrawHandles(&t.view, *twice.dc);
    e.DrawHandles(&t.view, *twice.dc);
    twice.finish();
    canvas.save(QStringLiteral("element_handles"));

    // Handle size 8: the squares 16..23 and 56..63 across, black on white; the unset
    // handle draws nothing; a second drawing restores the background.
    EXPECT_EQ(canvas.inkBox(QRect(0, 0, 40, 60)), QRect(16, 16, 8, 8));
    EXPECT_EQ(canvas.inkBox(QRect(40, 0, 40, 60)), QRect(56, 36, 8, 8));
    EXPECT_EQ(canvas.at(20, 20), 0xFF000000u);
    EXPECT_EQ(twice.inkBox(), QRect());
}

TEST_F(DrawDefaults, BorderPointOnTheElementsRectangle)
{
    TestElement e(&t.doc, DrawKind::Titre, CRect(0, 0, 100, 50));
    CPoint out(-1, -1);
    EXPECT_TRUE(e.GetBorderPoint(&t.view, CPoint(50, 25), CPoint(200, 25), out, false));
    EXPECT_EQ(out, CPoint(100, 25));
    EXPECT_TRUE(e.GetBorderPoint(&t.view, CPoint(50, 25), CPoint(50, -80), out, true));
    EXPECT_EQ(out, CPoint(50, 0));
    // Both points inside: no crossing.
    EXPECT_FALSE(e.GetBorderPoint(&t.view, CPoint(50, 25), CPoint(60, 30), out, false));
    // An element without a rectangle has no border.
    TestElement none(&t.doc, DrawKind::Titre, CRect(-9999, -9999, -9999, -9999));
    EXPECT_FALSE(none.GetBorderPoint(&t.view, CPoint(50, 25), CPoint(200, 25), out, false));
}
