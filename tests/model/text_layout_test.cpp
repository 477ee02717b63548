// Layout of element texts with fixed metrics: the rows of each presentation, their sizes,
// the rectangles placed at the owner's anchors, and an entity body cut to its box.
#include "text_fixture.h"

#include "common/constants.h"

namespace {

// Set 1 order: MCD with types, MCD without, UML with, UML without, MLD with, MLD without.
RectSet RectsOf(CDrawTexte* text, ViewContext* view)
{
    RectSet rects;
    text->GetRects(view, rects);
    return rects;
}

} // namespace

using TextLayout = TextFixture;

TEST_F(TextLayout, EntityBodyRowsAndTypeColumn)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Client"));
    CDrawTexte* body = e->m_pCorps;
    AddRecord(body->lstParametres, QStringLiteral("id"), QStringLiteral("INT"), true);
    AddRecord(body->lstParametres, QStringLiteral("nom"), QStringLiteral("VARCHAR(50)"));
    e->PlaceText(TEXT_BODY, CPoint(100, 50), 0, 0);

    // MCD: "id" bold 2 x 9, "nom" 3 x 8; types never bold: gap 10 + 3 x 5, 10 + 11 x 5.
    // UML rows "+ id" (36) and "+ nom" (40); MLD as MCD. Two rows of 21.
    const RectSet expected = {
        CRect(100, 51, 191, 93), CRect(100, 51, 126, 93),
        CRect(100, 51, 209, 93), CRect(100, 51, 144, 93),
        CRect(100, 51, 193, 93), CRect(100, 51, 128, 93),
    };
    EXPECT_EQ(RectsOf(body, &view), expected);
    const TextMetrics& m = body->GetMetrics();
    EXPECT_EQ(m.nLargeurNom, (std::array<int, 3>{24, 40, 24}));
    EXPECT_EQ(m.nLargeurType, (std::array<int, 3>{65, 65, 65}));
    EXPECT_EQ(m.nHauteurLigne[0], 21);
    EXPECT_EQ(m.nHauteurType[0], 12);
    EXPECT_EQ(body->GetTextSize(&view, 1, true), CSize(105, 42));
    EXPECT_EQ(body->bVisibleMcd, 1);

    // UtilisationGras 1: NOT NULL is bold, UNIQUE is not.
    CDrawTexte* other = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Autre"))->m_pCorps;
    AddRecord(other->lstParametres, QStringLiteral("aaaa"))->bNotNull = 1;
    AddRecord(other->lstParametres, QStringLiteral("bbb"))->bUnique = 1;
    doc.m_settings.UtilisationGras = 1;
    EXPECT_EQ(other->GetTextSize(&view, 0, false), CSize(36, 42));
    other->ResetLayoutCache(true);
    doc.m_settings.UtilisationGras = 0;
    EXPECT_EQ(other->GetTextSize(&view, 0, false), CSize(32, 42));
}

TEST_F(TextLayout, TitlePlacedByEachPresentationsAlignment)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Cli#ent"));
    CDrawTexte* title = e->m_pTitre;
    // MCD centred both ways, UML right and bottom, MLD left and top.
    e->alignments[TEXT_TITLE] = {6, 6, 2, 8, 0, 0};
    e->anchors[TEXT_TITLE].fill(CPoint(200, 100));
    e->anchors[TEXT_TITLE][std::size_t(TextAnchorIndex(1, true))] = CPoint(UNSET_COORD, UNSET_COORD);
    title->nDecalageX = 5;
    title->nDecalageY = -3;

    // "Client" (the mask character removed): 60 x 26, placed at (205, 97).
    const RectSet expected = {
        CRect(175, 84, 237, 110), CRect(175, 84, 237, 110),
        EmptySentinelRect(), CRect(145, 70, 209, 96), // ends one unit above its anchor
        CRect(205, 98, 269, 124), CRect(205, 98, 269, 124),
    };
    EXPECT_EQ(RectsOf(title, &view), expected);
}

TEST_F(TextLayout, TitleRowsAndLogicalNames)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Client"));
    CDrawTexte* title = e->m_pTitre;
    title->lstLignes.append(QString());
    e->logicalName = QStringLiteral("+ CLIENTS");

    // MCD and MLD: both lines, the empty one measured as a space; UML: the logical name alone.
    EXPECT_EQ(title->GetTextSize(&view, 0, false), CSize(60, 52));
    EXPECT_EQ(title->GetTextSize(&view, 1, false), CSize(90, 26));
    EXPECT_EQ(title->GetTextSize(&view, 2, true), CSize(60, 52));
    EXPECT_EQ(title->bVisibleMcd, 1);
    EXPECT_EQ(title->bVisibleUml, 1);
    EXPECT_EQ(title->bVisibleMld, 1);

    // A title whose only line is empty shows nothing but still takes a row.
    TextOwnerElement* unnamed = AddTextOwner(doc, DrawKind::Entite, QString());
    unnamed->logicalTitle = QStringLiteral("T");
    EXPECT_EQ(unnamed->m_pTitre->GetTextSize(&view, 0, false), CSize(10, 26));
    EXPECT_EQ(unnamed->m_pTitre->GetTextSize(&view, 2, false), CSize(10, 26));
    EXPECT_EQ(unnamed->m_pTitre->bVisibleMcd, 0);
    EXPECT_EQ(unnamed->m_pTitre->bVisibleUml, 0);
    EXPECT_EQ(unnamed->m_pTitre->bVisibleMld, 1);
}

TEST_F(TextLayout, HiddenAndEmptyRows)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("E"));
    CDrawTexte* body = e->m_pCorps;
    AddRecord(body->lstParametres, QStringLiteral("caché"));
    AddRecord(body->lstParametres, QStringLiteral("a"));
    AddRecord(body->lstParametres, QString());
    e->hidden = {QStringLiteral("caché")};
    e->PlaceText(TEXT_BODY, CPoint(0, 0), 0, 0);

    // The hidden row is not measured; the empty one measures as a space.
    EXPECT_EQ(body->GetTextSize(&view, 0, false), CSize(8, 42));
    // Rows are still one per record: the hidden one keeps its band.
    view.m_bAfficherType = 0;
    ItemRowList rows;
    body->BuildItemRows(&view, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].rcLigne, CRect(0, 22, 10, 43));

    // Every row hidden: nothing measured, nothing visible.
    TextOwnerElement* allHidden = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("F"));
    AddRecord(allHidden->m_pCorps->lstParametres, QStringLiteral("x"));
    allHidden->hidden = {QStringLiteral("x")};
    EXPECT_EQ(allHidden->m_pCorps->GetTextSize(&view, 0, false), CSize(0, 0));
    EXPECT_EQ(allHidden->m_pCorps->bVisibleMcd, 0);

    // An owner that shows no record rows.
    e->hasBodyLines = false;
    body->ResetLayoutCache(true);
    EXPECT_EQ(body->GetTextSize(&view, 0, false), CSize(0, 0));
}

TEST_F(TextLayout, LogicalModelShowsGeneratedAndInheritedRowsInOrder)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("E"));
    CDrawTexte* body = e->m_pCorps;
    AddRecord(body->lstApresMld, QStringLiteral("after generated"));
    AddRecord(body->lstParametres, QStringLiteral("own"));
    AddRecord(body->lstApresHerite, QStringLiteral("after inherited"));
    AddRecord(body->lstAvantHerite, QStringLiteral("before inherited"));
    AddRecord(body->lstAvantMld, QStringLiteral("generated"))->strTexteLigne = QStringLiteral("INT");
    e->PlaceText(TEXT_BODY, CPoint(0, 0), 0, 0);

    auto names = [&](int presentation) {
        view.m_bUML = presentation == 1;
        view.m_bMLD = presentation == 2;
        ItemRowList rows;
        body->BuildItemRows(&view, rows);
        QStringList shown;
        for (const ItemRow& row : rows)
            shown.append(row.pParametre->strNom + (row.bPropre ? QStringLiteral("*") : QString()));
        return shown;
    };
    EXPECT_EQ(names(2), (QStringList{QStringLiteral("generated"), QStringLiteral("before inherited"),
                                     QStringLiteral("own*"), QStringLiteral("after inherited"),
                                     QStringLiteral("after generated")}));
    EXPECT_EQ(names(0), QStringList{QStringLiteral("own*")});
    EXPECT_EQ(names(1), QStringList{QStringLiteral("own*")});

    // MLD: five rows, the widest 16 characters; the generator's type text makes a column.
    EXPECT_EQ(body->GetTextSize(&view, 2, true), CSize(16 * 8 + 10 + 3 * 5, 5 * 21));
    EXPECT_EQ(body->GetTextSize(&view, 0, true), CSize(24, 21));

    // A generator row is indented by its depth.
    body->lstAvantMld.first()->nNiveauLigne = 10;
    body->ResetLayoutCache(true);
    EXPECT_EQ(body->GetTextSize(&view, 2, false).cx, 9 * 8 + 10 * 10);
}

TEST_F(TextLayout, RuleScriptLinesAndGap)
{
    TextOwnerElement* rule = AddTextOwner(doc, DrawKind::Regle, QStringLiteral("R"));
    CDrawTexte* body = rule->m_pCorps;
    AddRecord(body->lstParametres, QStringLiteral("r1"));
    body->lstScript = QStringList{QStringLiteral("SELECT 1;"), QString()};
    rule->hasCommentLines = true;

    // One row of 21, the script gap 4, two script lines of 18 (the widest 9 x 7).
    EXPECT_EQ(body->GetTextSize(&view, 0, false), CSize(63, 21 + 4 + 36));
    EXPECT_EQ(body->GetTextSize(&view, 1, false), CSize(63, 21 + 4 + 36));
    EXPECT_EQ(body->GetMetrics().nHauteurScript, 18);

    // Without record rows there is no gap.
    rule->hasBodyLines = false;
    body->ResetLayoutCache(true);
    EXPECT_EQ(body->GetTextSize(&view, 0, false), CSize(63, 36));
    // Without shown script lines, only the rows.
    rule->hasBodyLines = true;
    rule->hasCommentLines = false;
    body->ResetLayoutCache(true);
    EXPECT_EQ(body->GetTextSize(&view, 0, false), CSize(16, 21));
}

TEST_F(TextLayout, MeasuredOnceAtZoom100)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Client"));
    e->PlaceText(TEXT_TITLE, CPoint(0, 0), 0, 0);
    CDrawTexte* title = e->m_pTitre;
    view.m_zoomNum = CSize(300, 300);
    const RectSet atZoom300 = RectsOf(title, &view);
    const int calls = view.measurer.calls;
    EXPECT_GT(calls, 0);

    // Moving re-places the text without measuring it again.
    title->MoveBy(CSize(7, 0), &view);
    EXPECT_EQ(RectsOf(title, &view)[1], CRect(7, 1, 69, 27));
    EXPECT_EQ(view.measurer.calls, calls);

    view.m_zoomNum = CSize(100, 100);
    title->nDecalageX = 0;
    title->ResetLayoutCache(true);
    EXPECT_EQ(RectsOf(title, &view), atZoom300);
    EXPECT_EQ(view.measurer.calls, 2 * calls);

    // Without a view, the document's active view measures.
    title->ResetLayoutCache(true);
    EXPECT_EQ(RectsOf(title, nullptr), atZoom300);
}

TEST_F(TextLayout, TextsThatCannotBeMeasured)
{
    // No owner: nothing placed.
    CDrawTexte orphan(&doc, QStringLiteral("seul"), nullptr, TEXT_TITLE);
    RectSet unset;
    unset.fill(EmptySentinelRect());
    EXPECT_EQ(RectsOf(&orphan, &view), unset);

    // A window that offers no measurer: empty sizes, placed at the anchors.
    FakeView plain;
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Client"));
    e->PlaceText(TEXT_TITLE, CPoint(10, 10), 0, 0);
    EXPECT_EQ(RectsOf(e->m_pTitre, &plain)[1], CRect(10, 11, 12, 11));
    // They stay empty until the next full reset.
    EXPECT_EQ(e->m_pTitre->GetTextSize(&view, 0, false), CSize(0, 0));
    e->m_pTitre->ResetLayoutCache(true);
    EXPECT_EQ(e->m_pTitre->GetTextSize(&view, 0, false), CSize(60, 26));

    // A comment measures to nothing.
    EXPECT_EQ(e->m_pCommentaire->GetTextSize(&view, 0, false), CSize(0, 0));
}

TEST_F(TextLayout, EntityBodyCutToItsBox)
{
    TextOwnerElement* e = ClippedEntity({"a", "b", "c", "d"}, 50, 60);
    CDrawTexte* body = e->m_pCorps;
    e->margin1[1] = CSize(3, 4);
    e->margin2[1] = CSize(5, 6);
    doc.m_settings.HauteurTitreEntite = 20;
    doc.m_settings.AffichageUMLSimplifie = 0;

    // Set 1: four rows of 21 from (0, 1). Set 2: the box's height and width, the UML box
    // grown by its margins less the title band.
    EXPECT_EQ(body->GetRect(nullptr, false, false, false), CRect(0, 1, 10, 85));
    EXPECT_EQ(body->GetVisibleRect(nullptr, false, false, false), CRect(0, 1, 60, 51));
    EXPECT_EQ(body->GetVisibleRect(nullptr, true, false, true), CRect(0, 1, 68, 41));
    EXPECT_EQ(body->GetVisibleRect(nullptr, false, true, false), CRect(0, 1, 60, 51));
    EXPECT_TRUE(body->IsClippedBody());
    EXPECT_EQ(body->m_bAscenseur, 1);

    doc.m_settings.AffichageUMLSimplifie = 1;
    body->ResetLayoutCache(false);
    EXPECT_EQ(body->GetVisibleRect(nullptr, true, false, true), CRect(0, 1, 68, 61));

    // A box that holds every row: widened or narrowed, never cut, no scroll bar.
    e->bodyHeight = 100;
    body->ResetLayoutCache(false);
    EXPECT_EQ(body->GetVisibleRect(nullptr, false, false, false), CRect(0, 1, 60, 85));
    EXPECT_EQ(body->m_bAscenseur, 0);

    // Entities sized to show every attribute, and UML classes, are never clipped.
    e->bodyHeight = 50;
    doc.m_settings.HauteurTouteRubriqueEntite = 1;
    body->ResetLayoutCache(false);
    EXPECT_EQ(body->GetVisibleRect(nullptr, false, false, false), CRect(0, 1, 10, 85));
    EXPECT_EQ(body->m_bAscenseur, 0);
    doc.m_settings.HauteurTouteRubriqueEntite = 0;
    e->m_nKind = DrawKind::EntiteUML;
    body->ResetLayoutCache(false);
    EXPECT_FALSE(body->IsClippedBody());
    EXPECT_EQ(body->GetVisibleRect(nullptr, false, false, false), CRect(0, 1, 10, 85));
}

TEST_F(TextLayout, PictureExportKeepsTheScrollBarItHad)
{
    TextOwnerElement* e = ClippedEntity({"a", "b", "c", "d"}, 100, 60);
    CDrawTexte* body = e->m_pCorps;
    body->GetRect(&view);
    ASSERT_EQ(body->m_bAscenseur, 0);

    body->SavePenWidths();
    body->ScalePenWidths(2.0);
    e->bodyHeight = 10; // the owner's box at the export's scale
    body->GetRect(&view);
    EXPECT_EQ(body->m_bAscenseur, 0);

    body->RestorePenWidths();
    body->GetRect(&view);
    EXPECT_EQ(body->m_bAscenseur, 1);
}
