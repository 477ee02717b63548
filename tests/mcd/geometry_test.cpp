// Geometry of entities, UML classes and associations: handles, resizing and the size
// rules, moves, hit tests, border points, the presentation rectangles, clones.
#include "mcd_fixture.h"

TEST_F(McdTest, EntityHandlesSitOnTheBox)
{
    CDrawEntite* e = BareEntity(CRect(100, 200, 261, 300));
    const CPoint expected[] = {{261, 300}, {180, 300}, {100, 300}, {100, 250},
                               {100, 200}, {180, 200}, {261, 200}, {261, 250}};
    ASSERT_EQ(e->GetViewHandleCount(&view), 8);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(e->GetViewHandle(&view, i), expected[i - 1]) << i;
    EXPECT_EQ(e->GetViewHandle(&view, 0), CPoint(261, 300));
    EXPECT_EQ(e->GetHandleRect(2, &view), CRect(176, 296, 184, 304));
    EXPECT_EQ(e->HitTest(CPoint(99, 199), &view, true), 5);
    EXPECT_EQ(e->HitTest(CPoint(150, 250), &view, true), -1);

    const QString cursors[] = {QStringLiteral("IDC_SIZENWSE"), QStringLiteral("IDC_SIZENS"),
                               QStringLiteral("IDC_SIZENESW"), QStringLiteral("IDC_SIZEWE"),
                               QStringLiteral("IDC_SIZENWSE"), QStringLiteral("IDC_SIZENS"),
                               QStringLiteral("IDC_SIZENESW"), QStringLiteral("IDC_SIZEWE")};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(e->GetHandleCursor(i), cursors[i - 1]) << i;
}

TEST_F(McdTest, ResizingMovesOnlyTheEdgesOfTheHandleAndKeepsTheMinimumSize)
{
    // LargeurMiniEntite and HauteurMiniEntite are 60 by default.
    const struct {
        int handle;
        CPoint point;
        CRect expected;
    } cases[] = {
        {1, CPoint(400, 450), CRect(100, 200, 400, 450)},
        {5, CPoint(50, 150), CRect(50, 150, 300, 300)},
        // Too narrow by the top-left handle: the left edge goes back to right - 60.
        {5, CPoint(280, 150), CRect(240, 150, 300, 300)},
        // Too narrow by the bottom handle, which moves no vertical edge: unchanged...
        {2, CPoint(0, 320), CRect(100, 200, 300, 320)},
        // ...and too short by it: the bottom goes back to top + 60.
        {2, CPoint(0, 230), CRect(100, 200, 300, 260)},
        {4, CPoint(280, 0), CRect(240, 200, 300, 300)},
        {6, CPoint(0, 290), CRect(100, 240, 300, 300)},
        {7, CPoint(120, 290), CRect(100, 240, 160, 300)},
        {8, CPoint(110, 0), CRect(100, 200, 160, 300)},
        {3, CPoint(290, 210), CRect(240, 200, 300, 260)},
        // Dragged past the opposite edge: grown back from the fixed edge.
        {1, CPoint(50, 100), CRect(100, 200, 160, 260)},
    };
    CDrawEntite* e = BareEntity(CRect(100, 200, 300, 300));
    for (const auto& c : cases) {
        e->m_rcEntite = CRect(100, 200, 300, 300);
        e->MoveHandleTo(c.handle, c.point, &view);
        e->OnDisplayChanged(&view, c.handle);
        EXPECT_EQ(e->m_rcEntite, c.expected) << c.handle;
    }
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(McdTest, EntityCentreSnapsToTheGrid)
{
    CDrawEntite* e = BareEntity(CRect(100, 90, 110, 102));
    EXPECT_EQ(e->GetCentre(&view), CPoint(105, 96));
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    EXPECT_EQ(e->GetCentre(&view), CPoint(100, 100));
    doc.m_bDemiGrille = 1;
    EXPECT_EQ(e->GetCentre(&view), CPoint(105, 95));
}

TEST_F(McdTest, NewEntitiesAreSnappedAndJoinTheWindowsViews)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    view.m_nMasqueVues = 0x7;
    auto* e = new CDrawEntite(&doc, CRect(103, 106, 203, 206));
    doc.AddObject(e);
    EXPECT_EQ(e->m_rcEntite, CRect(100, 110, 200, 210));
    EXPECT_EQ(e->m_nMasqueVues, 0x6);
    EXPECT_EQ(e->m_bOmbre, 1);
}

TEST_F(McdTest, EntityDistanceHitsAndBorderPoints)
{
    CDrawEntite* e = BareEntity(CRect(100, 100, 200, 160));
    EXPECT_EQ(e->DistanceTo(CPoint(150, 130), &view), 0);
    EXPECT_EQ(e->DistanceTo(CPoint(203, 164), &view), 25);
    EXPECT_EQ(e->DistanceTo(CPoint(90, 130), &view), 100);

    EXPECT_TRUE(e->IntersectsRect(CRect(210, 150, 190, 170), &view));
    EXPECT_FALSE(e->IntersectsRect(CRect(201, 0, 300, 300), &view));
    // A flat box still meets what crosses it.
    e->m_rcEntite = CRect(100, 100, 200, 100);
    EXPECT_TRUE(e->IntersectsRect(CRect(150, 90, 160, 101), &view));

    e->m_rcEntite = CRect(100, 100, 200, 160);
    CPoint out;
    ASSERT_TRUE(e->GetBorderPoint(&view, CPoint(150, 130), CPoint(400, 130), out, false));
    EXPECT_EQ(out.y, 130);
    EXPECT_NEAR(out.x, 200, 1);
    // With the shadow, the outline reaches the shadow's edge (EpaisseurOmbreEntite 5, + 1).
    ASSERT_TRUE(e->GetBorderPoint(&view, CPoint(150, 130), CPoint(400, 130), out, true));
    EXPECT_NEAR(out.x, 206, 1);
    // No shadow outside the MCD.
    Show(view, Shown::MLD);
    ASSERT_TRUE(e->GetBorderPoint(&view, CPoint(150, 130), CPoint(400, 130), out, true));
    EXPECT_NEAR(out.x, 200, 1);
}

TEST_F(McdTest, EntityRectanglesPerPresentation)
{
    CDrawEntite* e = BareEntity(CRect(100, 100, 200, 160));
    RectSet rects;
    e->CalcRects(&view, rects);
    // MCD and MLD: one more unit right and down, and the shadow (5); UML: one unit out all
    // round, no shadow.
    EXPECT_EQ(rects[0], CRect(100, 100, 206, 166));
    EXPECT_EQ(rects[1], CRect(100, 100, 206, 166));
    EXPECT_EQ(rects[2], CRect(99, 99, 201, 161));
    EXPECT_EQ(rects[4], CRect(99, 99, 206, 166));
}

TEST_F(McdTest, BodySizeFollowsTheBoxUnlessEveryAttributeIsShown)
{
    doc.m_settings.HauteurTouteRubriqueEntite = 0;
    CDrawEntite* e = BareEntity(CRect(100, 100, 200, 190));
    EXPECT_EQ(e->GetBodyHeight(), 90 - 30 - 5);
    EXPECT_EQ(e->GetBodyWidth(), 100 - 8);
    doc.m_settings.HauteurTouteRubriqueEntite = 1;
    EXPECT_EQ(e->GetBodyHeight(), -1);
    EXPECT_EQ(e->GetBodyWidth(), -1);
}

TEST_F(McdTest, ClonesCarryTheFlagsButNotTheBox)
{
    CDrawEntite* e = Entity(QStringLiteral("Client"), CRect(100, 200, 260, 300));
    e->m_bFictive = 1;
    e->m_bModeleExterne = 1;
    CloneList clones;
    auto* copy = dynamic_cast<CDrawEntite*>(e->CopyTo(nullptr, clones));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_bFictive, 1);
    EXPECT_EQ(copy->m_bModeleExterne, 1);
    EXPECT_EQ(copy->m_rcEntite, CRect());
    ASSERT_NE(copy->m_pTitre, nullptr);
    EXPECT_EQ(copy->GetName(), QStringLiteral("Client"));
    EXPECT_EQ(clones.size(), 4u);
    EXPECT_EQ(e->CopyTo(copy, clones), nullptr);

    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(300, 300));
    r->bTableCorrespondance = 1;
    auto* rc = dynamic_cast<CDrawRelation*>(r->CopyTo(nullptr, clones));
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->bTableCorrespondance, 1);
    EXPECT_EQ(rc->ptCentre, CPoint());
    EXPECT_EQ(rc->ptDecalageClasse, CPoint(-50, 150));
}

TEST_F(McdTest, FictiveEntitiesAreNeitherSelectableNorDrawnInTheMld)
{
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    e->m_bFictive = 1;
    for (Shown p : {Shown::MCD, Shown::UML})
    {
        Show(view, p);
        EXPECT_TRUE(e->IsSelectable(&view));
    }
    Show(view, Shown::MLD);
    EXPECT_FALSE(e->IsSelectable(&view));
    e->m_bFictive = 0;
    EXPECT_TRUE(e->IsSelectable(&view));
}

TEST_F(McdTest, SelectionDoesNotSpreadToEntitiesThroughLinks)
{
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    CDrawEntite* other = Entity(QStringLiteral("Produit"));
    EXPECT_TRUE(e->AcceptsLinkedSelection(&view, nullptr, other));
    EXPECT_TRUE(e->AcceptsLinkedSelection(&view, other, other));
    EXPECT_FALSE(e->AcceptsLinkedSelection(&view, other, e->m_pTitre));
    EXPECT_TRUE(e->MustBeRemovedWith(&view, nullptr, nullptr));
    EXPECT_FALSE(e->MustBeRemovedWith(&view, nullptr, other));
}

TEST_F(McdTest, ExternalEntitiesAreDerived)
{
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    e->m_bModeleExterne = 1;
    doc.CheckModel();
    EXPECT_TRUE(e->IsDerived());
    EXPECT_EQ(e->GetFillColour(&view, false), doc.m_settings.CouleurModeleExterne);
    e->m_bModeleExterne = 0;
    doc.CheckModel();
    EXPECT_FALSE(e->IsDerived());
}

TEST_F(McdTest, PictureExportScalesTheBoxAndPutsItBack)
{
    CDrawEntite* e = BareEntity(CRect(10, 20, 31, 45));
    e->SavePenWidths();
    e->ScalePenWidths(1.5);
    EXPECT_EQ(e->m_rcEntite, CRect(15, 30, 46, 67)); // 46.5 -> 46, 67.5 -> 67
    e->RestorePenWidths();
    EXPECT_EQ(e->m_rcEntite, CRect(10, 20, 31, 45));

    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(100, 200));
    const int half = r->nDemiLargeur;
    r->SavePenWidths();
    r->ScalePenWidths(2.0);
    EXPECT_EQ(r->ptCentre, CPoint(200, 400));
    EXPECT_EQ(r->nDemiLargeur, 2 * half);
    EXPECT_EQ(r->ptDecalageClasse, CPoint(-100, 100));
    r->RestorePenWidths();
    EXPECT_EQ(r->ptCentre, CPoint(100, 200));
    EXPECT_EQ(r->nDemiLargeur, half);
}

// ---- Associations --------------------------------------------------------------------------

TEST_F(McdTest, NewAssociationsAreSnappedAndAtTheirMinimumSize)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    CDrawRelation r(&doc, CPoint(103, 106));
    EXPECT_EQ(r.ptCentre, CPoint(100, 110));
    EXPECT_EQ(r.ptDecalageClasse, CPoint(-50, 50));
    // At least one grid step; the half height at least the title band (30).
    EXPECT_EQ(r.nDemiLargeur, 10);
    EXPECT_EQ(r.nRayon, 10);
    EXPECT_EQ(r.nDemiHauteur, 30);
    EXPECT_EQ(r.m_bOmbre, 1);
}

TEST_F(McdTest, AssociationMovesSnapAndTakeTheirClassAlong)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(100, 100));
    CDrawEntiteUML* uml = AssociationClass(r, CRect(50, 250, 80, 300));
    r->MoveBy(CSize(3, 3), &view);
    EXPECT_EQ(r->ptCentre, CPoint(100, 100));
    EXPECT_EQ(uml->m_rcEntite, CRect(50, 250, 80, 300));
    r->MoveBy(CSize(12, -7), &view);
    EXPECT_EQ(r->ptCentre, CPoint(110, 90));
    EXPECT_EQ(uml->m_rcEntite, CRect(60, 240, 90, 290));
}

TEST_F(McdTest, AssociationClassMovedAloneChangesTheOffset)
{
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(100, 100));
    CDrawEntiteUML* uml = AssociationClass(r, CRect(50, 250, 80, 300));
    uml->MoveBy(CSize(10, 5), &view);
    EXPECT_EQ(uml->m_rcEntite, CRect(60, 255, 90, 305));
    EXPECT_EQ(r->ptDecalageClasse, CPoint(-40, 155));
    // Dragged with its association, the class is moved by the association only.
    view.m_lstSelection = {r, uml};
    r->MoveBy(CSize(20, 0), &view);
    uml->MoveBy(CSize(20, 0), &view);
    EXPECT_EQ(uml->m_rcEntite, CRect(80, 255, 110, 305));
    EXPECT_EQ(r->ptDecalageClasse, CPoint(-40, 155));
    // Not resized by its handles.
    Show(view, Shown::UML);
    uml->MoveHandleTo(1, CPoint(500, 500), &view);
    EXPECT_EQ(uml->m_rcEntite, CRect(80, 255, 110, 305));
}

TEST_F(McdTest, AssociationClassLivesInTheUmlPresentationOnly)
{
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(100, 100));
    CDrawEntiteUML* uml = AssociationClass(r, CRect(50, 250, 80, 300));
    for (Shown p : {Shown::MCD, Shown::MLD}) {
        Show(view, p);
        EXPECT_FALSE(uml->IsVisible(&view));
        EXPECT_FALSE(uml->IsSelectable(&view));
        EXPECT_EQ(uml->GetViewHandleCount(&view), 0);
        EXPECT_TRUE(IsSentinel(uml->GetViewHandle(&view, 1)));
    }
    Show(view, Shown::UML);
    EXPECT_TRUE(uml->IsVisible(&view));
    EXPECT_TRUE(uml->IsSelectable(&view));
    EXPECT_EQ(uml->GetViewHandleCount(&view), 8);
    EXPECT_EQ(uml->GetViewHandleCursor(&view, 2), QString());
    EXPECT_FALSE(uml->IsInLogicalModel());
    EXPECT_TRUE(r->IsInLogicalModel());
    // Its UML rectangle reaches the association's centre.
    RectSet rects;
    uml->CalcRects(&view, rects);
    EXPECT_LE(rects[2].top, 100);
    EXPECT_LE(rects[2].left, 45);
    EXPECT_EQ(rects[2], rects[3]);
    // A class without owner: nothing ties it to an association.
    uml->SetOwner(nullptr);
    EXPECT_TRUE(uml->IsInActiveView(&view));
    EXPECT_FALSE(uml->IsInSelection(&view));
}

TEST_F(McdTest, AssociationClassGoesWithItsAssociation)
{
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(100, 100));
    CDrawEntiteUML* uml = AssociationClass(r, CRect(50, 250, 80, 300));
    const qsizetype before = doc.m_objets.size();
    // An unforced request for the class alone leaves it in place.
    doc.RemoveObject(&view, uml, false);
    EXPECT_TRUE(doc.Contains(uml));
    EXPECT_EQ(doc.m_objets.size(), before);
    // Removing the association removes the class and every text.
    doc.RemoveObject(&view, r, false);
    EXPECT_EQ(doc.m_objets.size(), before - 8);
    for (CDrawObj* e : doc.m_objets)
        EXPECT_EQ(e->GetType() & (DrawType::Relation | DrawType::EntiteUML), 0);
}

TEST_F(McdTest, AssociationHandlesPerForm)
{
    CDrawRelation* r = BareAssociation(CPoint(100, 100));
    r->nDemiLargeur = 40;
    r->nDemiHauteur = 30;
    r->nRayon = 25;
    // Rounded box: eight handles on the box.
    EXPECT_EQ(r->GetViewHandleCount(&view), 8);
    EXPECT_EQ(r->GetViewHandle(&view, 1), CPoint(140, 130));
    EXPECT_EQ(r->GetViewHandle(&view, 6), CPoint(100, 70));
    EXPECT_EQ(r->GetViewHandleCursor(&view, 4), QStringLiteral("IDC_SIZEWE"));
    // UML: four on the diamond (10 by 10), no cursor.
    Show(view, Shown::UML);
    EXPECT_EQ(r->GetViewHandleCount(&view), 4);
    EXPECT_EQ(r->GetViewHandle(&view, 1), CPoint(90, 100));
    EXPECT_EQ(r->GetViewHandle(&view, 2), CPoint(110, 100));
    EXPECT_EQ(r->GetViewHandle(&view, 3), CPoint(100, 90));
    EXPECT_EQ(r->GetViewHandle(&view, 4), CPoint(100, 110));
    EXPECT_EQ(r->GetViewHandleCursor(&view, 1), QString());
    // MLD: a functional dependency (no legs) is a point with four handles...
    Show(view, Shown::MLD);
    EXPECT_EQ(r->GetViewHandleCount(&view), 4);
    // ...a table has eight.
    r->bTableCorrespondance = 1;
    r->InvalidateCaches();
    EXPECT_EQ(r->GetViewHandleCount(&view), 8);
    // The simplified functional dependency is a circle with four handles.
    Show(view, Shown::MCD);
    r->bTableCorrespondance = 0;
    doc.m_settings.AfficherFlecheSiDF = 2;
    r->InvalidateCaches();
    EXPECT_TRUE(r->IsDrawnAsCircle(&view));
    EXPECT_EQ(r->GetViewHandleCount(&view), 4);
    EXPECT_EQ(r->GetViewHandle(&view, 1), CPoint(100, 125));
    EXPECT_EQ(r->GetViewHandle(&view, 2), CPoint(75, 100));
    EXPECT_EQ(r->GetViewHandleCursor(&view, 2), QStringLiteral("IDC_SIZEWE"));
    EXPECT_EQ(r->GetViewHandleCursor(&view, 3), QStringLiteral("IDC_SIZENS"));
}

TEST_F(McdTest, AssociationResizeKeepsItsCentreInTheMcd)
{
    CDrawRelation* r = BareAssociation(CPoint(100, 100));
    r->MoveHandleTo(1, CPoint(180, 150), &view);
    EXPECT_EQ(r->ptCentre, CPoint(100, 100));
    EXPECT_EQ(r->nDemiLargeur, 80);
    EXPECT_EQ(r->nDemiHauteur, 50);
    r->MoveHandleTo(4, CPoint(60, 0), &view);
    EXPECT_EQ(r->nDemiLargeur, 40);
    EXPECT_EQ(r->nDemiHauteur, 50);
    // Never below the minimum: the title band's height (30).
    r->MoveHandleTo(6, CPoint(0, 95), &view);
    EXPECT_EQ(r->nDemiHauteur, 30);
    // Nothing in the UML presentation.
    Show(view, Shown::UML);
    r->MoveHandleTo(1, CPoint(500, 500), &view);
    EXPECT_EQ(r->nDemiLargeur, 40);
}

TEST_F(McdTest, AssociationTableResizesFromItsFixedEdges)
{
    CDrawRelation* r = BareAssociation(CPoint(100, 100));
    r->bTableCorrespondance = 1;
    r->InvalidateCaches();
    r->nDemiLargeur = 40;
    r->nDemiHauteur = 30;
    Show(view, Shown::MLD);
    // Dragging the right edge to 181 keeps the left edge at 60 (the odd unit is lost).
    r->MoveHandleTo(8, CPoint(181, 0), &view);
    EXPECT_EQ(r->ptCentre.x - r->nDemiLargeur, 60);
    EXPECT_EQ(r->nDemiLargeur, 60);
    EXPECT_EQ(r->nDemiHauteur, 30);
    // Dragging the top-left corner past the minimum box stops there.
    r->MoveHandleTo(5, CPoint(500, 500), &view);
    EXPECT_EQ(r->ptCentre.x + r->nDemiLargeur, 180);
    EXPECT_EQ(r->ptCentre.y + r->nDemiHauteur, 130);
    EXPECT_EQ(r->nDemiHauteur, 30);
    // A functional dependency is not resized in the MLD.
    r->bTableCorrespondance = 0;
    r->InvalidateCaches();
    const CPoint centre = r->ptCentre;
    const int half = r->nDemiLargeur;
    r->MoveHandleTo(1, CPoint(900, 900), &view);
    EXPECT_EQ(r->ptCentre, centre);
    EXPECT_EQ(r->nDemiLargeur, half);
}

TEST_F(McdTest, AssociationBorderPointsPerForm)
{
    CDrawRelation* r = BareAssociation(CPoint(100, 100));
    r->nDemiLargeur = 40;
    r->nDemiHauteur = 30;
    CPoint out;
    // Rounded box: on the right side, one unit inside.
    ASSERT_TRUE(r->GetBorderPoint(&view, CPoint(100, 100), CPoint(300, 100), out, false));
    EXPECT_NEAR(out.x, 139, 1);
    EXPECT_EQ(out.y, 100);
    // Binary in UML: the legs meet at the centre (of an association with a title).
    r->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Commande"), r, TEXT_TITLE);
    doc.AddObject(r->m_pTitre);
    Show(view, Shown::UML);
    ASSERT_TRUE(r->GetBorderPoint(&view, CPoint(100, 100), CPoint(300, 100), out, false));
    EXPECT_EQ(out, CPoint(100, 100));
    // N-ary in UML: on the diamond.
    r->naireCache.bCalcule = 1;
    r->naireCache.valeur = 1;
    ASSERT_TRUE(r->GetBorderPoint(&view, CPoint(100, 100), CPoint(200, 150), out, false));
    EXPECT_NEAR(out.x, 107, 1);
    EXPECT_NEAR(out.y, 103, 1);
    // A functional dependency in the MLD: the centre.
    Show(view, Shown::MLD);
    ASSERT_TRUE(r->GetBorderPoint(&view, CPoint(100, 100), CPoint(300, 100), out, false));
    EXPECT_EQ(out, CPoint(100, 100));
}
