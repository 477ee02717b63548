// The CIF and the constraint drawn with their labels in the three presentations on the
// offscreen platform, measured with the installed fonts as the diagram view measures them:
// a few pixels checked, the pictures kept in the test output folder for review.
#include "circle_fixture.h"

#include "common/render_support.h"
#include "common/text_measurer.h"
#include "platform/gdi_qt.h"
#include "support/measuring_view.h"

namespace {

QRgb Rgb(COLORREF c) { return colorFromColorref(c).rgb(); }
constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace

class CircleDrawingTest : public CircleTest {
protected:
    void SetUp() override
    {
        CircleTest::SetUp();
        doc.AttachView(&qview);
        doc.SetActiveView(&qview);
    }
    void TearDown() override { doc.DetachView(&qview); }

    // Lays the model out for the window's presentation and paints it as the view does:
    // every element in the shadow pass, then in the normal pass.
    void Paint(RenderCanvas& canvas, Shown presentation)
    {
        Show(qview, presentation);
        doc.RecalcObjects(&qview);
        for (bool shadow : {true, false})
            for (CDrawObj* e : doc.m_objets)
                e->Draw(&qview, *canvas.dc, shadow);
        canvas.finish();
    }

    // Pixels of `area` in neither of the two colours: the label's ink.
    static int Ink(const RenderCanvas& c, const QRect& area, COLORREF fill, COLORREF other)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (c.at(x, y) != Rgb(fill) && c.at(x, y) != Rgb(other))
                    ++count;
        return count;
    }

    QtMeasuringView qview;
};

TEST_F(CircleDrawingTest, CifIsALabelledDiscOfTheMcdOnly)
{
    const ModelSettings& s = doc.m_settings;
    CDrawCif* cif = AddNewCif(doc, &qview, CPoint(100, 100));
    ASSERT_GT(cif->nRayon, 10); // sized to its label
    cif->nRayon = 40;
    cif->ResetLayoutCache(true);

    RenderCanvas mcd(QSize(200, 200));
    Paint(mcd, Shown::MCD);
    mcd.save(QStringLiteral("cif_mcd"));
    EXPECT_EQ(mcd.at(100, 70), Rgb(s.CouleurCif));                 // inside, above the label
    EXPECT_EQ(mcd.at(100, 60), Rgb(s.CouleurContourEntite));       // outline at the top
    const int o = s.EpaisseurOmbreEntite;
    ASSERT_GT(o, 1);
    EXPECT_EQ(mcd.at(100 + o, 140 + o - 2), Rgb(s.CouleurOmbreEntite)); // shadow below
    EXPECT_EQ(mcd.at(100 + o, 140 + o + 2), kWhite);
    EXPECT_GT(Ink(mcd, QRect(80, 90, 40, 20), s.CouleurCif, s.CouleurCif), 10); // "CIF"

    for (Shown p : {Shown::UML, Shown::MLD}) {
        RenderCanvas other(QSize(200, 200));
        Paint(other, p);
        other.save(p == Shown::UML ? QStringLiteral("cif_uml") : QStringLiteral("cif_mld"));
        EXPECT_EQ(other.inkBox(), QRect()) << int(p);
    }

    // An external CIF takes the external-model colour.
    cif->m_bDerive = 1;
    RenderCanvas external(QSize(200, 200));
    Paint(external, Shown::MCD);
    EXPECT_EQ(external.at(100, 70), Rgb(s.CouleurModeleExterne));
}

TEST_F(CircleDrawingTest, ConstraintIsALetteredCircleInTheMcdAndANamedNoteInUml)
{
    const ModelSettings& s = doc.m_settings;
    CDrawContrainte* c = AddNewContrainte(doc, &qview, CPoint(100, 100));
    ASSERT_GT(c->nRayon, 10);
    const CRect note = c->rcLibelle;
    ASSERT_GE(note.Width(), 60);
    c->nRayon = 40;
    c->ResetLayoutCache(true);

    RenderCanvas mcd(QSize(200, 200));
    Paint(mcd, Shown::MCD);
    mcd.save(QStringLiteral("contrainte_mcd"));
    EXPECT_EQ(mcd.at(100, 70), Rgb(s.CouleurContrainte));
    EXPECT_EQ(mcd.at(100, 60), Rgb(s.CouleurContourEntite));
    EXPECT_GT(Ink(mcd, QRect(85, 90, 30, 20), s.CouleurContrainte, s.CouleurContrainte), 10); // "X"

    const int fold = MetricEntry(&doc, DrawingMetrics::NoteFold);
    RenderCanvas uml(QSize(200, 200));
    Paint(uml, Shown::UML);
    uml.save(QStringLiteral("contrainte_uml"));
    EXPECT_EQ(uml.at(note.left + 3, note.top + 3), Rgb(s.CouleurContrainte));      // the note's body
    EXPECT_EQ(uml.at(note.right - fold + 2, note.top + fold - 3), 0xFFC4C4C4u);     // the folded corner
    EXPECT_EQ(uml.at(note.right - 1, note.top + 1), kWhite);                        // cut off by the fold
    EXPECT_EQ(uml.at(note.left, (note.top + note.bottom) / 2), Rgb(s.CouleurContourEntite)); // left edge
    EXPECT_EQ(uml.at(note.right + 3, note.bottom + 3), kWhite);                     // no shadow in UML
    EXPECT_EQ(uml.at(100, 61), kWhite);                                             // no circle
    EXPECT_GT(Ink(uml, QRect(note.left + 2, note.top + 2, note.Width() - fold - 4, note.Height() - 4),
                  s.CouleurContrainte, s.CouleurContrainte),
              20); // "Exclusivité"

    RenderCanvas mld(QSize(200, 200));
    Paint(mld, Shown::MLD);
    mld.save(QStringLiteral("contrainte_mld"));
    EXPECT_EQ(mld.inkBox(), QRect());
}
