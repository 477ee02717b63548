// Rows under the mouse and the keys, the scroll thumb of a clipped body and its drag,
// moving and handles of texts, and the search of texts.
#include "text_fixture.h"

using TextHits = TextFixture;

namespace {

const QStringList kSixRows = {"a", "b", "c", "d", "e", "f"};

CUnParametre* Record(CDrawTexte* body, const char* name)
{
    for (CUnParametre* p : body->lstParametres)
        if (p->strNom == QLatin1String(name))
            return p;
    return nullptr;
}

} // namespace

TEST_F(TextHits, RowUnderAPointOfTheVisibleBody)
{
    // Six rows of 21 from y = 1; a box three rows high: visible (0, 1, 40, 64).
    TextOwnerElement* e = ClippedEntity(kSixRows, 63, 40);
    CDrawTexte* body = e->m_pCorps;
    int own = -1;
    EXPECT_EQ(body->ItemFromPoint(&view, CPoint(5, 30), own), Record(body, "b"));
    EXPECT_EQ(own, 1);
    // Left and top of a band belong to it, its bottom to the next one.
    EXPECT_EQ(body->ItemFromPoint(&view, CPoint(0, 22), own), Record(body, "b"));
    EXPECT_EQ(body->ItemFromPoint(&view, CPoint(0, 43), own), Record(body, "c"));
    // "d" lies below the box: scrolled away, it is not found.
    EXPECT_EQ(body->ItemFromPoint(&view, CPoint(5, 70), own), nullptr);
    EXPECT_EQ(own, 0);
    // Scrolled by one row, the third band shows "d".
    body->nDefilement = 21;
    EXPECT_EQ(body->ItemFromPoint(&view, CPoint(5, 50), own), Record(body, "d"));

    // In MLD the generator's rows come first and are not the user's own.
    CUnParametre* generated = AddRecord(body->lstAvantMld, QStringLiteral("g"));
    body->nDefilement = 0;
    view.m_bMLD = 1;
    EXPECT_EQ(body->ItemFromPoint(&view, CPoint(5, 10), own), generated);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(body->ItemFromPoint(&view, CPoint(5, 30), own), Record(body, "a"));
    EXPECT_EQ(own, 1);
}

TEST_F(TextHits, NeighbouringRowsScrollIntoView)
{
    TextOwnerElement* e = ClippedEntity(kSixRows, 63, 40);
    CDrawTexte* body = e->m_pCorps;
    view.m_pTexteRubrique = body;
    auto step = [&](const char* from, int direction) {
        view.m_pRubrique = Record(body, from);
        return body->GetAdjacentItem(&view, direction);
    };

    EXPECT_EQ(step("b", 1), Record(body, "c"));
    EXPECT_EQ(body->nDefilement, 0);
    // "d" ends 21 below the box: the body scrolls by a row.
    EXPECT_EQ(step("c", 1), Record(body, "d"));
    EXPECT_EQ(body->nDefilement, 21);
    EXPECT_EQ(step("d", 2), Record(body, "c"));
    EXPECT_EQ(body->nDefilement, 21);
    // The first row stays the first, and comes back into view.
    EXPECT_EQ(step("a", 2), Record(body, "a"));
    EXPECT_EQ(body->nDefilement, 0);
    EXPECT_EQ(step("b", 0), Record(body, "b"));

    // The last row stays the last; it is visible, so nothing scrolls.
    body->nDefilement = 63;
    EXPECT_EQ(step("f", 1), Record(body, "f"));
    EXPECT_EQ(body->nDefilement, 63);

    // A record of another body: none.
    CUnParametre stranger;
    view.m_pRubrique = &stranger;
    EXPECT_EQ(body->GetAdjacentItem(&view, 1), nullptr);
}

TEST_F(TextHits, ScrollThumbAndItsDrag)
{
    // Content 126 high from y = 1, box 63 high, 40 wide. Track: A = (0, 2, 40, 64), V = 62,
    // thumb 62 / 126 x 62 = 30 long, half 15, track 17 .. 49 (T = 32), E = 126 - 62 = 64.
    TextOwnerElement* e = ClippedEntity(kSixRows, 63, 40);
    CDrawTexte* body = e->m_pCorps;
    int position = 0, lower = 0, upper = 0;
    body->GetScrollInfo(&view, position, lower, upper);
    EXPECT_EQ(position, 17);
    EXPECT_EQ(lower, 17);
    EXPECT_EQ(upper, 49);
    // Right margin 2, width 6.
    EXPECT_EQ(body->GetScrollRect(&view), CRect(32, 2, 38, 32));

    // Half the track moves the content by half its overflow: 16 x 64 / 32 = 32, less the
    // one unit the track starts below the box.
    body->ScrollBy(CSize(0, 16), &view);
    EXPECT_EQ(body->nDefilement, 31);
    body->GetScrollInfo(&view, position, lower, upper);
    EXPECT_EQ(position, 33);
    EXPECT_EQ(body->GetScrollRect(&view), CRect(32, 18, 38, 48));

    // To the end of the track and beyond: the overflow, never more; back above: 0.
    body->ScrollBy(CSize(0, 100), &view);
    EXPECT_EQ(body->nDefilement, 126 - 63);
    body->ScrollBy(CSize(0, -200), &view);
    EXPECT_EQ(body->nDefilement, 0);
    body->ScrollBy(CSize(5, 0), &view);
    EXPECT_EQ(body->nDefilement, 0);

    // The same offset serves every presentation; clamping brings a stored value back.
    body->nDefilement = 500;
    body->ClampScroll();
    EXPECT_EQ(body->nDefilement, 63);
    body->nDefilement = -8;
    body->ClampScroll();
    EXPECT_EQ(body->nDefilement, 0);
}

TEST_F(TextHits, ThumbOnlyWhenTheBodyOverflows)
{
    // A box as tall as the content: no scroll bar, no thumb.
    CDrawTexte* fits = ClippedEntity(kSixRows, 126, 40)->m_pCorps;
    int position = -1, lower = -1, upper = -1;
    fits->GetScrollInfo(&view, position, lower, upper);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    EXPECT_TRUE(IsSentinel(fits->GetScrollRect(&view)));
    fits->ScrollBy(CSize(0, 10), &view);
    EXPECT_EQ(fits->nDefilement, 0);

    // A row taller than its box: the thumb keeps its minimum length of 12.
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many.append(QStringLiteral("r"));
    CDrawTexte* tall = ClippedEntity(many, 21, 40)->m_pCorps;
    EXPECT_EQ(tall->GetScrollRect(&view).Height(), 12);
}

TEST_F(TextHits, MovingATextAndItsOwner)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Client"));
    CDrawTexte* title = e->m_pTitre;
    doc.SetModifiedFlag(false);
    title->MoveBy(CSize(0, 0), &view);
    EXPECT_FALSE(doc.IsModified());

    // The owner is selected: it moves and carries its title, whose offset stays.
    view.m_lstSelection = {e};
    title->MoveBy(CSize(4, 5), &view);
    EXPECT_EQ(title->nDecalageX, 0);
    EXPECT_TRUE(doc.IsModified());
    // The title alone moves from its anchor.
    view.m_lstSelection = {title};
    title->MoveBy(CSize(4, 5), &view);
    EXPECT_EQ(title->nDecalageX, 4);
    EXPECT_EQ(title->nDecalageY, 5);

    // The label of a link between illustrations stays when an element at either end of the
    // link moves.
    TextOwnerElement* a = AddTextOwner(doc, DrawKind::Titre, QStringLiteral("A"));
    TextOwnerElement* b = AddTextOwner(doc, DrawKind::Titre, QStringLiteral("B"));
    TextOwnerElement* head = AddTextOwner(doc, DrawKind::ArcObjetLibre, QString());
    TextOwnerElement* tail = AddTextOwner(doc, DrawKind::ArcObjetLibre, QString());
    tail->SetPrevious(head);
    head->SetNext(tail);
    head->SetOwner(a);
    tail->SetOwner(b);
    CDrawTexte* label = head->m_pCorps;
    view.m_lstSelection = {b};
    label->MoveBy(CSize(3, 3), &view);
    EXPECT_EQ(label->nDecalageX, 0);
    view.m_lstSelection = {label};
    label->MoveBy(CSize(3, 3), &view);
    EXPECT_EQ(label->nDecalageX, 3);
}

TEST_F(TextHits, FreeLabelHandlesAndSelection)
{
    TextOwnerElement* link = AddTextOwner(doc, DrawKind::ArcObjetLibre, QString());
    CDrawTexte* label = link->m_pCorps;
    AddRecord(label->lstParametres, QStringLiteral("lien"));
    link->PlaceText(TEXT_BODY, CPoint(100, 100), 0, 0);
    view.m_bAfficherType = 0;

    EXPECT_EQ(label->GetHandleCount(), 0);
    EXPECT_FALSE(label->IsSelectable(&view));
    EXPECT_EQ(label->GetHandle(1), CPoint(UNSET_COORD, UNSET_COORD));

    link->textHandles = true;
    const CRect r = label->GetRect(&view);
    ASSERT_FALSE(IsSentinel(r));
    EXPECT_EQ(label->GetHandleCount(), 4);
    EXPECT_EQ(label->GetHandle(1), CPoint(r.right, r.bottom));
    EXPECT_EQ(label->GetHandle(2), CPoint(r.left, r.bottom));
    EXPECT_EQ(label->GetHandle(3), CPoint(r.left, r.top));
    EXPECT_EQ(label->GetHandle(4), CPoint(r.right, r.top));
    EXPECT_TRUE(label->IsSelectable(&view));
    EXPECT_EQ(link->m_pTitre->GetHandleCount(), 0);

    // Rectangles are compared normalised.
    EXPECT_TRUE(label->IntersectsRect(CRect(r.left + 5, r.top + 5, r.left - 20, r.top - 20), &view));
    EXPECT_FALSE(label->IntersectsRect(CRect(r.right, r.top, r.right + 10, r.bottom), &view));
}

TEST_F(TextHits, SearchWithoutCaseOrAccents)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Élève"));
    AddRecord(e->m_pCorps->lstParametres, QStringLiteral("Prénom"), QStringLiteral("VARCHAR(20)"));
    e->m_pCommentaire->lstLignes = QStringList{QStringLiteral("élève")};

    EXPECT_TRUE(e->m_pTitre->ContainsText(&view, QStringLiteral("e")));
    EXPECT_TRUE(e->m_pTitre->ContainsText(&view, QStringLiteral("ELEVE")));
    EXPECT_FALSE(e->m_pTitre->ContainsText(&view, QStringLiteral("x")));
    EXPECT_FALSE(e->m_pTitre->ContainsText(nullptr, QStringLiteral("e")));
    EXPECT_TRUE(e->m_pTitre->ContainsText(&view, QString()));
    EXPECT_TRUE(e->m_pCorps->ContainsText(&view, QStringLiteral("prenom")));
    // Data types count while the window shows them.
    EXPECT_TRUE(e->m_pCorps->ContainsText(&view, QStringLiteral("varchar")));
    view.m_bAfficherType = 0;
    EXPECT_FALSE(e->m_pCorps->ContainsText(&view, QStringLiteral("varchar")));
    // Comments and the titles of links are not searched.
    EXPECT_FALSE(e->m_pCommentaire->ContainsText(&view, QStringLiteral("e")));
    TextOwnerElement* link = AddTextOwner(doc, DrawKind::Arc, QStringLiteral("lien"));
    EXPECT_FALSE(link->m_pTitre->ContainsText(&view, QStringLiteral("lien")));
}
