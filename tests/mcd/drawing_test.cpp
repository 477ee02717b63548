// Entities, UML classes and associations drawn in the three presentations on the offscreen
// platform: a few pixels checked, the pictures kept in the test output folder for review.
#include "mcd_fixture.h"

#include "common/render_support.h"
#include "platform/gdi_qt.h"

namespace {

QRgb Rgb(COLORREF c) { return colorFromColorref(c).rgb(); }
constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace

class DrawingTest : public McdTest {
protected:
    // Every element in the shadow pass, then in the normal pass, as the view paints.
    void Paint(RenderCanvas& canvas)
    {
        for (bool shadow : {true, false})
            for (CDrawObj* e : doc.m_objets)
                e->Draw(&view, *canvas.dc, shadow);
    }
};

TEST_F(DrawingTest, EntityBoxInTheThreePresentations)
{
    const ModelSettings& s = doc.m_settings;
    CDrawEntite* e = BareEntity(CRect(50, 50, 200, 150));
    e->m_bFictive = 0;

    RenderCanvas mcd(QSize(260, 200));
    Paint(mcd);
    EXPECT_EQ(mcd.at(120, 60), Rgb(s.CouleurFondTitreEntite));
    EXPECT_EQ(mcd.at(120, 120), Rgb(s.CouleurFondCorpsEntite));
    EXPECT_EQ(mcd.at(50, 100), Rgb(s.CouleurContourEntite));
    EXPECT_EQ(mcd.at(120, 80), Rgb(s.CouleurContourEntite)); // title separator
    EXPECT_EQ(mcd.at(203, 100), Rgb(s.CouleurOmbreEntite));  // shadow
    EXPECT_EQ(mcd.at(120, 153), Rgb(s.CouleurOmbreEntite));
    EXPECT_EQ(mcd.at(208, 100), kWhite);
    mcd.save(QStringLiteral("entity_box_mcd"));

    Show(view, Shown::UML);
    RenderCanvas uml(QSize(260, 200));
    Paint(uml);
    EXPECT_EQ(uml.at(120, 100), Rgb(s.CouleurClasseUML));
    EXPECT_EQ(uml.at(50, 100), Rgb(s.CouleurOmbreEntite)); // outlined in the shadow colour
    EXPECT_EQ(uml.at(120, 120), Rgb(s.CouleurOmbreEntite)); // third compartment
    EXPECT_EQ(uml.at(203, 100), kWhite);                    // no shadow
    uml.save(QStringLiteral("entity_box_uml"));

    Show(view, Shown::MLD);
    RenderCanvas mld(QSize(260, 200));
    Paint(mld);
    EXPECT_EQ(mld.at(120, 100), Rgb(s.CouleurTableMLD));
    EXPECT_EQ(mld.at(120, 120), Rgb(s.CouleurTableMLD)); // no third compartment
    EXPECT_EQ(mld.at(203, 100), kWhite);
    mld.save(QStringLiteral("entity_box_mld"));

    // A fictive entity has no table.
    e->m_bFictive = 1;
    RenderCanvas fictive(QSize(260, 200));
    Paint(fictive);
    EXPECT_EQ(fictive.inkBox(), QRect());
}

TEST_F(DrawingTest, UmlClassWithoutSimplifiedDisplayHasThreeCompartments)
{
    doc.m_settings.AffichageUMLSimplifie = 1;
    BareEntity(CRect(50, 50, 200, 150));
    Show(view, Shown::UML);
    RenderCanvas canvas(QSize(260, 200));
    Paint(canvas);
    EXPECT_EQ(canvas.at(120, 120), Rgb(doc.m_settings.CouleurClasseUML));
}

TEST_F(DrawingTest, AssociationFormsInTheMcd)
{
    ModelSettings& s = doc.m_settings;
    s.CouleurFondCorpsRelation1 = RGB(200, 255, 200);
    CDrawRelation* r = BareAssociation(CPoint(150, 100));
    r->nDemiLargeur = 80;
    r->nDemiHauteur = 40;
    r->nRayon = 35;

    RenderCanvas box(QSize(300, 200));
    Paint(box);
    // The title band in the title colour, the rest in the body colour.
    EXPECT_EQ(box.at(150, 70), Rgb(s.CouleurFondTitreRelation1));
    EXPECT_EQ(box.at(150, 120), Rgb(s.CouleurFondCorpsRelation1));
    EXPECT_EQ(box.at(150, 90), Rgb(s.CouleurContourRelation)); // title separator at top + 30
    EXPECT_EQ(box.at(70, 100), Rgb(s.CouleurContourRelation));
    EXPECT_EQ(box.at(72, 62), kWhite);                         // rounded corner
    EXPECT_EQ(box.at(150, 143), Rgb(s.CouleurOmbreRelation));  // shadow
    box.save(QStringLiteral("association_mcd"));

    // A simplified functional dependency is a circle, without a title separator.
    s.AfficherFlecheSiDF = 2;
    r->InvalidateCaches();
    r->ResetLayoutCache(true);
    RenderCanvas circle(QSize(300, 200));
    Paint(circle);
    EXPECT_EQ(circle.at(150, 90), Rgb(s.CouleurFondCorpsRelation1));
    EXPECT_EQ(circle.at(150, 65), Rgb(s.CouleurContourRelation));
    EXPECT_EQ(circle.at(122, 72), kWhite);
    EXPECT_EQ(circle.at(70, 100), kWhite);
    circle.save(QStringLiteral("association_mcd_circle"));
}

TEST_F(DrawingTest, AssociationFormsInTheUmlAndTheMld)
{
    const ModelSettings& s = doc.m_settings;
    CDrawRelation* r = BareAssociation(CPoint(150, 100));
    r->nDemiLargeur = 80;
    r->nDemiHauteur = 40;

    // UML, binary: one pixel where the legs meet.
    Show(view, Shown::UML);
    RenderCanvas binary(QSize(300, 200));
    Paint(binary);
    EXPECT_EQ(binary.inkBox(), QRect(150, 100, 1, 1));
    EXPECT_EQ(binary.at(150, 100), Rgb(s.CouleurLien));

    // UML, n-ary: a white diamond outlined in grey.
    r->naireCache.bCalcule = 1;
    r->naireCache.valeur = 1;
    RenderCanvas nary(QSize(300, 200));
    Paint(nary);
    EXPECT_EQ(nary.at(150, 100), kWhite);
    EXPECT_EQ(nary.inkBox(), QRect(140, 90, 21, 21));
    EXPECT_EQ(nary.at(150, 90), Rgb(0xA0A0A0));
    nary.save(QStringLiteral("association_uml_nary"));

    // MLD, functional dependency: one pixel.
    r->InvalidateCaches();
    Show(view, Shown::MLD);
    RenderCanvas df(QSize(300, 200));
    Paint(df);
    EXPECT_EQ(df.inkBox(), QRect(150, 100, 1, 1));

    // MLD, with a table of its own: a table box without shadow.
    r->bTableCorrespondance = 1;
    r->InvalidateCaches();
    r->ResetLayoutCache(true);
    RenderCanvas table(QSize(300, 200));
    Paint(table);
    EXPECT_EQ(table.at(150, 120), Rgb(s.CouleurTableMLD));
    EXPECT_EQ(table.at(150, 90), Rgb(s.CouleurContourEntite)); // title separator at top + 30
    EXPECT_EQ(table.at(70, 62), Rgb(s.CouleurContourEntite));  // square corner
    EXPECT_EQ(table.at(150, 143), kWhite);
    table.save(QStringLiteral("association_mld_table"));
}

TEST_F(DrawingTest, AssociationClassTiedToItsAssociationByADashedLine)
{
    const ModelSettings& s = doc.m_settings;
    CDrawRelation* r = BareAssociation(CPoint(150, 40));
    r->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Commande"), r, TEXT_TITLE);
    doc.AddObject(r->m_pTitre);
    auto* uml = new CDrawEntiteUML;
    doc.AddObject(uml);
    uml->SetOwner(r);
    uml->m_rcEntite = CRect(100, 150, 200, 230);
    Show(view, Shown::UML);

    RenderCanvas canvas(QSize(300, 260));
    Paint(canvas);
    // The association draws nothing while its class shows it.
    EXPECT_EQ(canvas.at(150, 40), Rgb(s.CouleurLien));
    int inked = 0, blank = 0;
    for (int y = 45; y < 145; ++y)
        (canvas.inked(150, y) ? inked : blank) += 1;
    EXPECT_GT(inked, 10);
    EXPECT_GT(blank, 10);
    EXPECT_EQ(canvas.at(150, 190), Rgb(s.CouleurClasseUML));
    EXPECT_EQ(canvas.at(100, 200), Rgb(s.CouleurOmbreRelation));
    EXPECT_EQ(canvas.at(150, 150 + s.HauteurTitreRelation), Rgb(s.CouleurOmbreRelation));
    EXPECT_EQ(canvas.at(150, 15), kWhite);

    // The class of an n-ary association draws the diamond at the association's centre.
    r->naireCache.bCalcule = 1;
    r->naireCache.valeur = 1;
    RenderCanvas nary(QSize(300, 260));
    Paint(nary);
    EXPECT_EQ(nary.at(150, 30), Rgb(0xC0C0C0));
    EXPECT_EQ(nary.at(150, 36), kWhite);
    nary.save(QStringLiteral("association_class_uml"));

    // Nothing in the other presentations.
    for (Shown p : {Shown::MCD, Shown::MLD}) {
        Show(view, p);
        uml->ResetLayoutCache(true);
        RenderCanvas other(QSize(300, 260));
        uml->Draw(&view, *other.dc, false);
        EXPECT_EQ(other.inkBox(), QRect());
    }
}

TEST_F(DrawingTest, HandlesOfTheSelectedBoxes)
{
    CDrawEntite* e = BareEntity(CRect(50, 50, 150, 110));
    RenderCanvas canvas(QSize(200, 160));
    e->DrawHandles(&view, *canvas.dc);
    EXPECT_EQ(canvas.inkBox(), QRect(46, 46, 108, 68));
}
