// Boxes sized on their texts, measured with fixed metrics: the size rules of entities,
// UML classes and associations, and the margins by which a box grows in the UML and MLD
// presentations (the MLD rows the generator hands over included).
#include "mcd_fixture.h"

#include <functional>

#include "mcd/draw_arc.h"
#include "mcd/link_creation.h"
#include "support/text_owner_element.h"

class MeasuredTest : public McdTest {
protected:
    void SetUp() override
    {
        McdTest::SetUp();
        doc.AttachView(&mview);
        doc.SetActiveView(&mview);
    }
    void TearDown() override { doc.DetachView(&mview); }

    static void Remeasure(CDrawObj* e)
    {
        for (CDrawTexte* text : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire})
            if (text)
                text->ResetLayoutCache(true);
        e->ResetLayoutCache(true);
    }

    static CSize Size(CDrawTexte* text, ViewContext* view, int presentation, bool types)
    {
        return text->GetTextSize(view, presentation, types);
    }

    MeasuringView mview;
};

TEST_F(MeasuredTest, AssociationWidensToItsTitleAndACircleMayShrink)
{
    ModelSettings& s = doc.m_settings;
    s.PoliceTitreRelation.lfHeight = -19;
    s.PoliceTitreRelation.lfWeight = 400;
    CDrawRelation* r = Association(QStringLiteral("abcdefghij"), CPoint(200, 200));
    Remeasure(r);
    ASSERT_EQ(Size(r->m_pTitre, &mview, PRESENTATION_MCD, false).cx, 100);
    r->nDemiLargeur = 60;
    r->AdjustSize(&mview, 0);
    EXPECT_EQ(r->nDemiLargeur, 62); // 2 x 60 < 100 + 25
    r->nDemiLargeur = 63;
    r->AdjustSize(&mview, 0);
    EXPECT_EQ(r->nDemiLargeur, 63);

    // The "DF" circle: the same rule may make it smaller than it was (kept as it is).
    s.AfficherFlecheSiDF = 2;
    s.PoliceTitreRelation.lfHeight = -93;
    r->InvalidateCaches();
    Remeasure(r);
    ASSERT_EQ(r->m_pTitre->lstLignes.first(), QStringLiteral("abcdefghij"));
    ASSERT_EQ(Size(r->m_pTitre, &mview, PRESENTATION_MCD, false).cx, 100); // "DF"
    r->nRayon = 60;
    bool changed = false;
    r->AdjustSize(&mview, 0, &changed);
    EXPECT_EQ(r->nRayon, 58);
    EXPECT_TRUE(changed);
}

TEST_F(MeasuredTest, AssociationHeightHoldsItsTitleBandAndBody)
{
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(200, 200));
    for (int i = 0; i < 6; ++i)
        AddAttribute(r, QStringLiteral("quantité_%1").arg(i));
    Remeasure(r);
    r->nDemiLargeur = r->nDemiHauteur = 0;
    r->AdjustSize(&mview, 0);
    const CSize body = Size(r->m_pCorps, &mview, PRESENTATION_MCD, false);
    ASSERT_GT(body.cy, 60);
    const int needed = body.cy + 5 + r->TitleBandHeight();
    EXPECT_EQ(r->nDemiHauteur, needed / 2 + 1);
    EXPECT_EQ(r->nDemiLargeur, (body.cx + 5) / 2 + 10);
}

TEST_F(MeasuredTest, EntityGrowsToItsContentAfterAnEditUpToTheAutomaticMaximum)
{
    ModelSettings& s = doc.m_settings;
    s.HauteurTouteRubriqueEntite = 0;
    s.HauteurAutoMaximumEntite = 100;
    CDrawEntite* e = Entity(QStringLiteral("Client"), CRect(100, 100, 300, 160));
    AddAttribute(e, QStringLiteral("a"));
    Remeasure(e);
    e->UpdateTitleHeight(&mview);
    const int before = e->m_nHauteurContenu;
    ASSERT_LT(before, 100);
    for (int i = 0; i < 6; ++i)
        AddAttribute(e, QStringLiteral("b%1").arg(i));
    Remeasure(e);
    const int content = e->TitleHeight() + Size(e->m_pCorps, &mview, PRESENTATION_MCD, false).cy + 5;
    ASSERT_GT(content, 100);

    // Not while no edit is applied.
    e->m_rcEntite = CRect(100, 100, 300, 160);
    e->OnDisplayChanged(&mview, 0);
    EXPECT_EQ(e->m_rcEntite.Height(), 60);

    // After an edit: up to the maximum.
    mview.m_bEditionEnCours = 1;
    e->OnDisplayChanged(&mview, 0);
    EXPECT_EQ(e->m_rcEntite, CRect(100, 100, 300, 200));

    // A content already beyond the maximum before the edit: the box keeps its height.
    e->m_rcEntite = CRect(100, 100, 300, 160);
    e->m_nHauteurContenu = 120;
    e->OnDisplayChanged(&mview, 0);
    EXPECT_EQ(e->m_rcEntite.Height(), 60);

    // Sized to show every attribute: always the whole content.
    s.HauteurTouteRubriqueEntite = 1;
    mview.m_bEditionEnCours = 0;
    Remeasure(e);
    e->OnDisplayChanged(&mview, 0);
    EXPECT_EQ(e->m_rcEntite.Height(), content);
}

TEST_F(MeasuredTest, EntityIsAtLeastAsWideAsItsTitleAndBody)
{
    CDrawEntite* e = Entity(QStringLiteral("Une entité au nom vraiment très long"), CRect(100, 100, 160, 160));
    AddAttribute(e, QStringLiteral("id"));
    Remeasure(e);
    const CSize title = Size(e->m_pTitre, &mview, PRESENTATION_MCD, false);
    ASSERT_GT(title.cx + 15, 60);
    e->OnDisplayChanged(&mview, 0);
    EXPECT_EQ(e->m_rcEntite, CRect(100, 100, 100 + title.cx + 15, 160));
    // Grown leftwards by the left handle.
    e->m_rcEntite = CRect(100, 100, 160, 160);
    e->OnDisplayChanged(&mview, 4);
    EXPECT_EQ(e->m_rcEntite, CRect(160 - title.cx - 15, 100, 160, 160));
}

TEST_F(MeasuredTest, BoxesGrowSymmetricallyToTheirMldRows)
{
    doc.m_settings.HauteurTouteRubriqueEntite = 1;
    CDrawEntite* e = Entity(QStringLiteral("Client"), CRect(100, 100, 300, 200));
    AddAttribute(e, QStringLiteral("id"))->bIdentifiant = 1;
    // Rows the generator hands over: a received key before the own attributes, one after.
    auto* before = new CUnParametre;
    before->strNom = QStringLiteral("#id_une_cle_etrangere_recue_de_loin");
    before->strTexteLigne = QStringLiteral("INT");
    e->m_pCorps->lstAvantMld.append(before);
    auto* after = new CUnParametre;
    after->strNom = QStringLiteral("suite");
    e->m_pCorps->lstApresMld.append(after);
    Remeasure(e);

    mview.m_bAfficherType = 0;
    Show(mview, Shown::MLD);
    const CSize mld = Size(e->m_pCorps, &mview, PRESENTATION_MLD, false);
    const CSize mcd = Size(e->m_pCorps, &mview, PRESENTATION_MCD, false);
    const CSize title = Size(e->m_pTitre, &mview, PRESENTATION_MCD, false);
    ASSERT_EQ(mld.cy, 3 * mcd.cy);
    ASSERT_GT(mld.cx, std::max(mcd.cx, title.cx));
    const TextMargins m = e->GetViewTextMargins(&mview);
    EXPECT_EQ(m.left, (mld.cx - std::max(mcd.cx, title.cx)) / 2);
    EXPECT_EQ(m.right, m.left);
    EXPECT_EQ(m.top, (mld.cy - mcd.cy) / 2);
    EXPECT_EQ(m.bottom, m.top);
    EXPECT_EQ(e->GetDrawnBox(&mview), GrowRect(CRect(100, 100, 300, 200), m));

    // In the MCD without types the box is drawn as it is.
    Show(mview, Shown::MCD);
    EXPECT_EQ(e->GetViewTextMargins(&mview), TextMargins());
    // In the UML the third compartment adds a title height below.
    Show(mview, Shown::UML);
    EXPECT_EQ(e->GetViewTextMargins(&mview).bottom - e->GetViewTextMargins(&mview).top,
              doc.m_settings.HauteurTitreEntite);

    // An association's table grows the same way; the title band of a table is the entity's.
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(500, 300));
    r->bTableCorrespondance = 1;
    r->InvalidateCaches();
    auto* key = new CUnParametre;
    key->strNom = QStringLiteral("#id_une_cle_etrangere_recue_de_loin");
    r->m_pCorps->lstAvantMld.append(key);
    Remeasure(r);
    Show(mview, Shown::MLD);
    const TextMargins rm = r->GetViewTextMargins(&mview);
    EXPECT_GT(rm.left, 0);
    EXPECT_EQ(rm.right, rm.left);
}

TEST_F(MeasuredTest, ClippedBodyWidensTheBoxByItsScrollBar)
{
    doc.m_settings.HauteurTouteRubriqueEntite = 0;
    CDrawEntite* e = Entity(QStringLiteral("Client"), CRect(100, 100, 300, 160));
    for (int i = 0; i < 8; ++i)
        AddAttribute(e, QStringLiteral("rubrique_%1").arg(i));
    Remeasure(e);
    mview.m_bAfficherType = 0;
    e->m_pCorps->GetRect(&mview);
    ASSERT_EQ(e->m_pCorps->m_bAscenseur, 1);
    EXPECT_EQ(e->GetViewTextMargins(&mview), (TextMargins{0, 0, 6 + 2 * 2, 0}));
}

TEST_F(MeasuredTest, AssociationClassFitsItsTextsAsTheUmlShowsThem)
{
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(200, 100));
    CDrawEntiteUML* uml = AssociationClass(r, CRect(150, 250, 180, 300));
    for (int i = 0; i < 5; ++i)
        AddAttribute(uml, QStringLiteral("une_rubrique_assez_longue_%1").arg(i));
    Remeasure(uml);
    Show(mview, Shown::UML);
    uml->OnDisplayChanged(&mview, 0);
    const CSize body = Size(uml->m_pCorps, &mview, PRESENTATION_UML, false);
    EXPECT_EQ(uml->m_rcEntite.left, 150);
    EXPECT_EQ(uml->m_rcEntite.top, 250);
    // The rows start one inset from the left edge and end as far from the right one.
    EXPECT_EQ(uml->m_rcEntite.Width(), body.cx + 2 * MetricEntry(&doc, DrawingMetrics::BodyInset));
    EXPECT_EQ(uml->m_rcEntite.Height(), doc.m_settings.HauteurTitreRelation + body.cy + 5);
}

// An undo gives back elements read from its state: those the undone edit could not have
// moved keep the sizes they were measured at, and only the rest is measured again.
TEST_F(MeasuredTest, UndoMeasuresOnlyWhatTheUndoneEditCouldMove)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"), CRect(40, 40, 200, 160));
    AddAttribute(client, QStringLiteral("id_client"));
    CDrawRelation* passes = Association(QStringLiteral("Passer"), CPoint(300, 100));
    ASSERT_NE(CreateLink(doc, &mview, passes, CPoint(300, 100), client, CPoint(120, 100), {}), nullptr);
    AddAttribute(Entity(QStringLiteral("Produit"), CRect(420, 360, 580, 480)), QStringLiteral("id_produit"));
    // Measured in this window (the tools made them in one that does not measure), then
    // numbered and ordered afresh, as an undo gives the model back.
    for (CDrawObj* e : doc.m_objets)
        e->ResetLayoutCache(true);
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    doc.UndoRedo(true);
    const auto product = [this] {
        for (CDrawObj* e : doc.m_objets)
            if (e->GetType() == DrawType::Entite && e->m_pTitre->lstLignes == QStringList{QStringLiteral("Produit")})
                return static_cast<CDrawEntite*>(e);
        return static_cast<CDrawEntite*>(nullptr);
    };
    const auto measureAll = [this] {
        mview.measurer.calls = 0;
        QList<CRect> rects;
        for (CDrawObj* e : doc.m_objets)
            rects.append(e->GetVisibleRect(&mview));
        return rects;
    };
    for (CDrawObj* e : doc.m_objets)
        e->ResetLayoutCache(true);
    const QList<CRect> before = measureAll();
    const int everything = mview.measurer.calls;
    ASSERT_GT(everything, 0);

    const std::pair<const char*, std::function<void(CDrawEntite*)>> edits[] = {
        {"moved", [](CDrawEntite* e) { e->m_rcEntite.OffsetRect(0, 40); }},
        {"deleted", [this](CDrawEntite* e) { doc.RemoveObject(nullptr, e, true); }},
        // A model read from a file may number its elements far apart: they are matched
        // all the same.
        {"moved, the numbers far apart",
         [this](CDrawEntite* e) {
             int number = 1'000'000;
             for (CDrawObj* element : doc.m_objets)
                 element->m_nId = number += 1000;
             doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
             e->m_rcEntite.OffsetRect(0, 40);
         }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        ASSERT_NE(product(), nullptr);
        edit(product());
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        measureAll();

        doc.UndoRedo(true);
        EXPECT_EQ(measureAll(), before);
        const int afterUndo = mview.measurer.calls;
        // What measuring the entity given back alone takes.
        CDrawEntite* restored = product();
        ASSERT_NE(restored, nullptr);
        for (CDrawObj* e : doc.m_objets)
            if (e == restored || e->m_pProprietaire == restored)
                e->ResetLayoutCache(true);
        measureAll();
        EXPECT_EQ(afterUndo, mview.measurer.calls);
        EXPECT_LT(afterUndo, everything);
    }
}
