// The inheritance node and the rule drawn with their texts in the three presentations on
// the offscreen platform: a few pixels checked, the pictures kept in the test output
// folder for review.
#include "common/render_support.h"
#include "common/text_measurer.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd_fixture.h"
#include "platform/gdi_qt.h"
#include "support/measuring_view.h"

namespace {

// Converts a Windows COLORREF, which stores red in the low byte, to Qt's QRgb, so that the model's
// colours can be compared directly with canvas pixels.
QRgb Rgb(COLORREF c) { return colorFromColorref(c).rgb(); }
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kFold = 0xFFC4C4C4;

} // namespace

// Sets up one inheritance node and one rule far enough apart that the columns left of x = 200 hold
// the node's ink only. The tests change the model, call Paint and then read single pixels.
class HeritageDrawingTest : public McdTest {
protected:
    void SetUp() override
    {
        McdTest::SetUp();
        doc.AttachView(&qview);
        doc.SetActiveView(&qview);
        node = AddNewHeritage(doc, &qview, CPoint(40, 40));
        node->BuildParameters();
        // A fixed box, 120 by 60 with its centre at (100, 70), replaces the one given at creation,
        // so that the sample points do not depend on the default size.
        node->rcTriangle = CRect(40, 40, 160, 100);
        rule = AddNewRegle(doc, &qview, CPoint(220, 40));
        rule->m_pTitre->lstLignes = QStringList{QStringLiteral("Règle de gestion")};
        AddAttribute(rule, QStringLiteral("Un client paie d'avance"));
        rule->m_pCorps->lstScript = QStringList{QStringLiteral("CREATE VIEW v AS SELECT 1;")};
        rule->bAfficherScript = 1;
    }
    // qview is a member of this class and doc comes from the base fixture, so qview is destroyed
    // first and must be detached before that.
    void TearDown() override { doc.DetachView(&qview); }

    // The returned canvas belongs to the fixture, and the next Paint replaces it: a reference from
    // an earlier call must not be used afterwards.
    RenderCanvas& Paint(Shown presentation, const QString& picture)
    {
        Show(qview, presentation);
        // Answers cached for the previous presentation, or before a test changed a field, would
        // otherwise decide what is drawn.
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
        doc.RecalcObjects(&qview);
        for (CDrawObj* e : doc.m_objets)
            e->OnDisplayChanged(&qview, 0);
        canvas = std::make_unique<RenderCanvas>(QSize(520, 220));
        // All shadows are painted before the first body, so no shadow can cover a neighbouring
        // object.
        for (bool shadow : {true, false})
            for (CDrawObj* e : doc.m_objets)
                e->Draw(&qview, *canvas->dc, shadow);
        canvas->save(picture);
        return *canvas;
    }

    QtMeasuringView qview;
    CDrawHeritage* node = nullptr;
    CDrawRegle* rule = nullptr;
    std::unique_ptr<RenderCanvas> canvas;
};

TEST_F(HeritageDrawingTest, TriangleAndNoteInTheMcd)
{
    const ModelSettings& s = doc.m_settings;
    RenderCanvas& c = Paint(Shown::MCD, QStringLiteral("heritage_regle_mcd"));
    const CRect t = node->rcTriangle;
    // Filled inside the triangle, white beside its apex, the shadow below its base.
    EXPECT_EQ(c.at(t.left + 10, t.bottom - 3), Rgb(s.CouleurHeritage));
    // With the box from SetUp this is (45, 45), while the sloping side is at about x = 95 on that
    // row.
    EXPECT_EQ(c.at(t.left + 5, t.top + 5), kWhite);
    EXPECT_EQ(c.at(t.CenterPoint().x, t.top), Rgb(s.CouleurContourEntite));
    EXPECT_EQ(c.at(t.CenterPoint().x + 20, t.bottom + 3), Rgb(s.CouleurOmbreEntite));
    // The label "XT" inside the triangle.
    int ink = 0;
    for (int y = t.top + 20; y < t.bottom - 2; ++y)
        for (int x = t.left + 30; x < t.right - 30; ++x)
            if (c.at(x, y) != Rgb(s.CouleurHeritage))
                ++ink;
    EXPECT_GT(ink, 10);

    const CRect r = rule->rcRegle;
    const int f = MetricEntry(&doc, DrawingMetrics::NoteFold);
    EXPECT_EQ(c.at(r.left + 3, r.bottom - 3), Rgb(s.CouleurRegle));
    // The fold is a square of side f cut by a diagonal: this point lies in its lower-left half,
    // the next one in the half that is cut away.
    EXPECT_EQ(c.at(r.right - f + 2, r.top + f - 2), kFold);
    EXPECT_EQ(c.at(r.right - 2, r.top + 2), kWhite); // the folded corner
    EXPECT_EQ(c.at(r.left, r.CenterPoint().y), Rgb(s.CouleurContourEntite));
    EXPECT_EQ(c.at(r.CenterPoint().x, r.bottom + 3), Rgb(s.CouleurOmbreEntite));
}

TEST_F(HeritageDrawingTest, ConstraintNoteInUmlAndNothingWithoutConstraint)
{
    const ModelSettings& s = doc.m_settings;
    RenderCanvas& c = Paint(Shown::UML, QStringLiteral("heritage_regle_uml"));
    const CRect n = node->rcNote;
    EXPECT_EQ(n.CenterPoint(), node->rcTriangle.CenterPoint());
    EXPECT_EQ(c.at(n.left + 2, n.bottom - 2), Rgb(s.CouleurHeritage));
    EXPECT_EQ(c.at(n.left, n.CenterPoint().y), Rgb(s.CouleurContourEntite));
    // No shadow in UML.
    EXPECT_EQ(c.at(n.CenterPoint().x, n.bottom + 3), kWhite);
    EXPECT_EQ(c.at(rule->rcRegle.CenterPoint().x, rule->rcRegle.bottom + 3), kWhite);
    EXPECT_EQ(c.at(rule->rcRegle.left + 3, rule->rcRegle.bottom - 3), Rgb(s.CouleurRegle));

    node->m_pCorps->lstParametres.first()->nTypeContrainte = HERITAGE_AUCUNE;
    RenderCanvas& none = Paint(Shown::UML, QStringLiteral("heritage_uml_sans_contrainte"));
    // An empty rectangle means no ink. The area stops at x = 200 because the rule is still drawn
    // to the right of it.
    EXPECT_EQ(none.inkBox(QRect(0, 0, 200, 220)), QRect());
}

TEST_F(HeritageDrawingTest, NothingInTheMld)
{
    RenderCanvas& c = Paint(Shown::MLD, QStringLiteral("heritage_regle_mld"));
    EXPECT_EQ(c.inkBox(), QRect());
}
