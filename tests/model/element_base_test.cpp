/*
 * Covers what drawn elements have in common, whatever their kind: choosing colours, hit tests,
 * shadows, redraw areas, spreading a selection, removal, export comments, unique names and pen
 * scaling. Small subclasses override one or two answers of the test element to steer a single
 * rule. The window passed in decides the presentation and holds the selection lists, the document
 * supplies shared colours and shadow sizes, and the fixture numbers these so that a wrong choice
 * shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/text_helpers.h"
#include "platform/draw_context.h"
#include "support/fake_services.h"
#include "support/test_elements.h"

namespace {

enum class Presentation { MCD, UML, MLD };

// MCD is the state with both flags clear. Both are written on each call, so nothing remains from
// the case before.
void Show(ViewContext& view, Presentation p)
{
    view.m_bUML = p == Presentation::UML;
    view.m_bMLD = p == Presentation::MLD;
}

// An association that is not a functional dependency (more than two legs).
class NaryAssociation : public TestElement {
public:
    using TestElement::TestElement;
    bool IsDF() override { return false; }
};

// A box with two handles: one at (100, 50) and one unset.
class HandledElement : public TestElement {
public:
    using TestElement::TestElement;
    int GetHandleCount() override { return 2; }
    // Handles are counted from 1. Index 2 has unset coordinates, which a hit test has to skip
    // although GetHandleCount includes it.
    CPoint GetHandle(int index) override { return index == 1 ? CPoint(100, 50) : CPoint(UNSET_COORD, UNSET_COORD); }
};

// A body whose scroll thumb sits at (90, 20, 96, 40) in every presentation.
class ThumbText : public CDrawTexte {
public:
    using CDrawTexte::CDrawTexte;
    void CalcScrollRects(ViewContext*, RectSet& rects) override { rects.fill(CRect(90, 20, 96, 40)); }
};

// An element that keeps the selection from spreading through it.
class RefusingElement : public TestElement {
public:
    using TestElement::TestElement;
    bool AcceptsLinkedSelection(ViewContext*, CDrawObj*, CDrawObj*) override { return false; }
};

// A rule whose description goes into the script as comment lines.
class DescribedRule : public TestElement {
public:
    using TestElement::TestElement;
    QStringList GetExportCommentLines() override { return {QStringLiteral("desc")}; }
};

// A link segment: goes with the element it is attached to and with the other segments
// of its chain (a removed segment has already been taken out of the chain).
class ChainSegment : public TestElement {
public:
    ChainSegment(CZizarirDoc* doc) : TestElement(doc, DrawKind::Arc) {}
    bool MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) override
    {
        // The owner is matched by pointer, another segment by its kind alone. Without another
        // element the answer is false, so the segment stays.
        return other && (other == m_pProprietaire || other->m_nKind == DrawKind::Arc);
    }
};

// Records what the elements invalidate.
class RecordingView : public FakeView {
public:
    void InvalidateDeviceRect(const CRect& device) override { rects.append(device); }
    void InvalidateAllElements() override { ++wholeUpdates; }
    QList<CRect> rects;
    int wholeUpdates = 0;
};

} // namespace

class ElementBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestElements();
        // Every colour the resolution may answer is distinct.
        ModelSettings& s = doc.m_settings;
        // The 19 document colours get the values 0x100 to 0x112. The own colours that Make sets
        // stay below 0x100, so a result tells at once whether it came from the document or from
        // the element.
        COLORREF next = 0x100;
        for (COLORREF* c : {&s.CouleurContourTexte, &s.CouleurContourEntite, &s.CouleurContourRelation,
                            &s.CouleurLien, &s.CouleurFondTexte, &s.CouleurFondCorpsEntite,
                            &s.CouleurFondCorpsRelation1, &s.CouleurFondCorpsRelationN, &s.CouleurFondLien,
                            &s.CouleurClasseUML, &s.CouleurHeritage, &s.CouleurContrainte, &s.CouleurCif,
                            &s.CouleurRegle, &s.CouleurModeleExterne, &s.CouleurTableMLD,
                            &s.CouleurFondTitreEntite, &s.CouleurFondTitreRelation1, &s.CouleurFondTitreRelationN})
            *c = next++;
        // Three different sizes, so the shadow test can tell from the number which group was
        // applied.
        s.EpaisseurOmbreTexte = 3;
        s.EpaisseurOmbreEntite = 4;
        s.EpaisseurOmbreRelation = 5;
    }

    // An element with its own colours: pen, fill and second fill per presentation.
    template<class T = TestElement>
    T* Make(int kind, const CRect& r = CRect(10, 20, 110, 70))
    {
        // The element is handed to the document straight away; the returned pointer is for use in
        // the test and is not to be deleted there.
        auto* e = new T(&doc, kind, r);
        doc.AddObject(e);
        // In these values the high digit tells the use (0 pen, 1 fill, 2 second fill) and the low
        // digit the presentation (1 MCD, 2 UML, 3 MLD). So 0x22 is the second fill in UML.
        e->m_logpenMCD.lopnColor = 0x01;
        e->m_logpenUML.lopnColor = 0x02;
        e->m_logpenMLD.lopnColor = 0x03;
        e->m_logbrushMCD.lbColor = 0x11;
        e->m_logbrushUML.lbColor = 0x12;
        e->m_logbrushMLD.lbColor = 0x13;
        e->m_logbrush2MCD.lbColor = 0x21;
        e->m_logbrush2UML.lbColor = 0x22;
        e->m_logbrush2MLD.lbColor = 0x23;
        return e;
    }

    TestDocument t;
    CZizarirDoc& doc = t.doc;
    // Read-only access for the expected values. SetUp hides it behind a writable reference of the
    // same name to assign the colours. It is bound through `doc`, so it must stay declared after
    // it.
    const ModelSettings& s = doc.m_settings;
};

// The colour depends on the kind and on the presentation. In the MLD an association is coloured
// like a table, with the entity outline, while in UML it keeps its MCD colours. An entity changes
// both fills with the presentation but keeps its outline. A plain text answers 0 for the three
// colours, even though Make gave it others.
TEST_F(ElementBase, DocumentColoursByTypeAndPresentation)
{
    using P = Presentation;
    const struct {
        int kind;
        P p;
        COLORREF pen, fill, fill2;
    } cases[] = {
        {DrawKind::Relation, P::MCD, s.CouleurContourRelation, s.CouleurFondTitreRelation1, s.CouleurFondCorpsRelation1},
        {DrawKind::Relation, P::UML, s.CouleurContourRelation, s.CouleurFondTitreRelation1, s.CouleurFondCorpsRelation1},
        {DrawKind::Relation, P::MLD, s.CouleurContourEntite, s.CouleurTableMLD, s.CouleurTableMLD},
        {DrawKind::Entite, P::MCD, s.CouleurContourEntite, s.CouleurFondTitreEntite, s.CouleurFondCorpsEntite},
        {DrawKind::Entite, P::UML, s.CouleurContourEntite, s.CouleurClasseUML, s.CouleurClasseUML},
        {DrawKind::Entite, P::MLD, s.CouleurContourEntite, s.CouleurTableMLD, s.CouleurTableMLD},
        {DrawKind::EntiteUML, P::UML, s.CouleurContourEntite, s.CouleurClasseUML, s.CouleurClasseUML},
        {DrawKind::Heritage, P::MCD, s.CouleurContourEntite, s.CouleurHeritage, s.CouleurHeritage},
        {DrawKind::Contrainte, P::MCD, s.CouleurContourEntite, s.CouleurContrainte, s.CouleurContrainte},
        {DrawKind::Cif, P::MLD, s.CouleurContourEntite, s.CouleurCif, s.CouleurCif},
        {DrawKind::Regle, P::UML, s.CouleurContourEntite, s.CouleurRegle, s.CouleurRegle},
        {DrawKind::Arc, P::MCD, s.CouleurLien, s.CouleurFondLien, s.CouleurFondLien},
        {DrawKind::ArcObjetLibre, P::MLD, s.CouleurLien, s.CouleurFondLien, s.CouleurFondLien},
        {DrawKind::Titre, P::MCD, s.CouleurContourTexte, s.CouleurFondTexte, s.CouleurFondTexte},
        {DrawKind::Prof, P::UML, s.CouleurContourTexte, s.CouleurFondTexte, s.CouleurFondTexte},
        // Illustration shapes keep their own MCD colours in every presentation.
        {DrawKind::Rectangle, P::MLD, 0x01, 0x11, 0x21},
        {DrawKind::Crayon, P::UML, 0x01, 0x11, 0x21},
        {DrawKind::Texte, P::MCD, 0, 0, 0},
    };
    FakeView& view = t.view;
    for (const auto& c : cases) {
        // The flags that select document colours are left as a new element has them, so these rows
        // also show that the document colours are the default.
        TestElement* e = Make(c.kind);
        Show(view, c.p);
        const QString where = QStringLiteral("kind %1 presentation %2").arg(c.kind).arg(int(c.p));
        EXPECT_EQ(e->GetPenColour(&view, false), c.pen) << where.toStdString();
        EXPECT_EQ(e->GetFillColour(&view, false), c.fill) << where.toStdString();
        EXPECT_EQ(e->GetFill2Colour(&view, false), c.fill2) << where.toStdString();
    }

    // An association with more than two legs takes the n-ary colours outside the MLD.
    auto* nary = Make<NaryAssociation>(DrawKind::Relation);
    Show(view, P::MCD);
    EXPECT_EQ(nary->GetFillColour(&view, false), s.CouleurFondTitreRelationN);
    EXPECT_EQ(nary->GetFill2Colour(&view, false), s.CouleurFondCorpsRelationN);
    // In the MLD the number of legs no longer matters: the table colour replaces the n-ary one.
    Show(view, P::MLD);
    EXPECT_EQ(nary->GetFillColour(&view, false), s.CouleurTableMLD);

    // Without a view the MCD presentation applies.
    EXPECT_EQ(Make(DrawKind::Relation)->GetPenColour(nullptr, false), s.CouleurContourRelation);
}

TEST_F(ElementBase, OwnColoursPerPresentationUnlessTheDocumentIsForced)
{
    TestElement* e = Make(DrawKind::Entite);
    // One flag per use and presentation; with all of them cleared the element answers with its own
    // colours.
    e->m_bCouleurDoc.fill(0);
    FakeView& view = t.view;
    const struct { Presentation p; COLORREF pen, fill, fill2; } cases[] = {
        {Presentation::MCD, 0x01, 0x11, 0x21},
        {Presentation::UML, 0x02, 0x12, 0x22},
        {Presentation::MLD, 0x03, 0x13, 0x23},
    };
    for (const auto& c : cases) {
        Show(view, c.p);
        EXPECT_EQ(e->GetPenColour(&view, false), c.pen);
        EXPECT_EQ(e->GetFillColour(&view, false), c.fill);
        EXPECT_EQ(e->GetFill2Colour(&view, false), c.fill2);
    }
    // The last argument forces the document colours even though the flags are clear. The view is
    // still in the MLD from the final row, hence the table colour.
    EXPECT_EQ(e->GetFillColour(&view, true), s.CouleurTableMLD);
    EXPECT_EQ(e->GetPenColour(&view, true), s.CouleurContourEntite);

    // Each flag stands alone: only the UML fill comes from the document here.
    e->m_bCouleurDoc[CDrawObj::FillUML] = 1;
    Show(view, Presentation::UML);
    EXPECT_EQ(e->GetFillColour(&view, false), s.CouleurClasseUML);
    EXPECT_EQ(e->GetFill2Colour(&view, false), 0x22u);
    EXPECT_EQ(e->GetPenColour(&view, false), 0x02u);
    // The MCD fill has a flag of its own, still 0, so the change made for UML does not reach it.
    Show(view, Presentation::MCD);
    EXPECT_EQ(e->GetFillColour(&view, false), 0x11u);

    // The setters write the own colour of the view's presentation and mark the model.
    doc.SetModifiedFlag(false);
    // Adding the entity marked the document as modified. The flag is cleared here so that the
    // check at the end can only be met by the setter.
    Show(view, Presentation::MLD);
    e->SetFill2Colour(&view, 0xABCDEF);
    EXPECT_EQ(e->m_logbrush2MLD.lbColor, 0xABCDEFu);
    EXPECT_EQ(e->m_logbrush2MCD.lbColor, 0x21u);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ElementBase, ExternalModelElementsTakeTheExternalFill)
{
    TestElement* e = Make(DrawKind::Cif);
    // Marks the element as coming from an external model. This replaces both fills but leaves the
    // outline colour of its kind.
    e->m_bDerive = 1;
    FakeView& view = t.view;
    Show(view, Presentation::MCD);
    EXPECT_EQ(e->GetFillColour(&view, false), s.CouleurModeleExterne);
    EXPECT_EQ(e->GetFill2Colour(&view, false), s.CouleurModeleExterne);
    EXPECT_EQ(e->GetPenColour(&view, false), s.CouleurContourEntite);
    // An own colour still wins over the external colour.
    e->m_bCouleurDoc[CDrawObj::FillMCD] = 0;
    EXPECT_EQ(e->GetFillColour(&view, false), 0x11u);
    // Forcing the document colours skips the own colour, and the external colour then comes before
    // the one of the kind.
    EXPECT_EQ(e->GetFillColour(&view, true), s.CouleurModeleExterne);

    // Drawing puts the resolved colours into the working pen and fills.
    QImage image(8, 8, QImage::Format_ARGB32);
    // A painter must be finished before the image it paints on is destroyed. Declaring it second
    // ensures that.
    QPainter painter(&image);
    DrawContext dc(&painter, 96, 96);
    e->Draw(&view, dc, false);
    EXPECT_EQ(e->m_logpen.lopnColor, s.CouleurContourEntite);
    // Only the flag of the first fill was cleared, so the first fill is the element's own colour
    // while the second still takes the external one.
    EXPECT_EQ(e->m_logbrush.lbColor, 0x11u);
    EXPECT_EQ(e->m_logbrush2.lbColor, s.CouleurModeleExterne);
}

TEST_F(ElementBase, HitTestsUseHalfOpenRectanglesAndHandleSquares)
{
    auto* e = Make<HandledElement>(DrawKind::Entite, CRect(10, 20, 110, 70));
    FakeView& view = t.view;
    // The handle square is 8 wide and centred on its point: 100 - 4 = 96 to 104 across and 50 - 4
    // = 46 to 54 down.
    EXPECT_EQ(e->GetHandleRect(1, &view), CRect(96, 46, 104, 54));
    EXPECT_EQ(e->GetHandleRect(2, &view), EmptySentinelRect());

    // The result is the handle's number, -1 for the body and 0 for a miss. Right and bottom edges
    // lie outside: 109 hits and 110 misses, and (103, 53) is on the handle while (104, 50) falls
    // through to the body. With handles off, the same (103, 53) counts as body.
    const struct { CPoint point; bool handles; int expected; } cases[] = {
        {{10, 20}, false, -1}, {{109, 69}, false, -1}, {{110, 30}, false, 0}, {{50, 70}, false, 0},
        {{9, 30}, false, 0},   {{96, 46}, true, 1},    {{103, 53}, true, 1},  {{104, 50}, true, -1},
        {{100, 54}, true, -1}, {{103, 53}, false, -1}, {{106, 75}, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e->HitTest(c.point, &view, c.handles), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(ElementBase, ScrollBarHitOnlyForAShownThumbOfAnElementWithHandles)
{
    auto* e = Make<HandledElement>(DrawKind::Entite);
    // The body reports a thumb rectangle at any time, so the first check fails only because the
    // text has no scroll bar shown.
    auto* body = new ThumbText(&doc, QString(), e, TEXT_BODY);
    doc.AddObject(body);
    e->m_pCorps = body;
    FakeView& view = t.view;

    EXPECT_EQ(e->HitTestScrollBar(CPoint(92, 30), &view), nullptr); // no scroll bar shown
    body->m_bAscenseur = 1;
    EXPECT_EQ(e->HitTestScrollBar(CPoint(92, 30), &view), body);
    // The thumb follows the same half-open rule: x = 96 and y = 40 are its right and bottom edges,
    // so neither point hits.
    EXPECT_EQ(e->HitTestScrollBar(CPoint(96, 30), &view), nullptr);
    EXPECT_EQ(e->HitTestScrollBar(CPoint(92, 40), &view), nullptr);

    auto* plain = Make(DrawKind::Entite);
    // The same body, scroll bar still shown, now hangs on an element without handles, which is
    // what makes this lookup fail.
    plain->m_pCorps = body;
    EXPECT_EQ(plain->HitTestScrollBar(CPoint(92, 30), &view), nullptr);
    // The body belongs to `e`. The borrowed pointer is dropped so that two elements do not refer
    // to one text when the document is torn down.
    plain->m_pCorps = nullptr;
}

TEST_F(ElementBase, ShadowSizesByGroup)
{
    // The shadow pass draws with the group's size; types outside the groups keep theirs.
    const struct { int kind; int shadow; CRect expected; int drawn; } cases[] = {
        {DrawKind::Entite, 1, CRect(10, 20, 114, 74), 4},   {DrawKind::Regle, 1, CRect(10, 20, 114, 74), 4},
        {DrawKind::Relation, 1, CRect(10, 20, 115, 75), 5}, {DrawKind::Titre, 1, CRect(10, 20, 113, 73), 3},
        {DrawKind::Ellipse, 1, CRect(10, 20, 113, 73), 3},  {DrawKind::Arc, 1, CRect(10, 20, 110, 70), 9},
        {DrawKind::Entite, 0, CRect(10, 20, 110, 70), 4},
    };
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    DrawContext dc(&painter, 96, 96);
    for (const auto& c : cases) {
        TestElement* e = Make(c.kind);
        e->m_bOmbre = c.shadow;
        CRect r(10, 20, 110, 70);
        // The shadow widens the rectangle to the right and at the bottom only: with size 4, the
        // edges 110 and 70 become 114 and 74. Without the shadow flag, or for a kind outside the
        // groups, it stays as it was.
        e->AddShadowToRect(r);
        EXPECT_EQ(r, c.expected) << c.kind;

        // 9 is none of the group sizes, so an arc that still shows 9 after the shadow pass was
        // left alone. The last row shows that this pass sets the size even when the shadow flag is
        // off.
        e->m_nOmbre = 9;
        e->DrawObject(&t.view, dc, true);
        EXPECT_EQ(e->m_nOmbre, c.drawn) << c.kind;
        // The normal pass must reset the size to 0, or the element itself would be drawn with the
        // offset of its shadow.
        e->DrawObject(&t.view, dc, false);
        EXPECT_EQ(e->m_nOmbre, 0);
    }
}

TEST_F(ElementBase, InvalidateInViewWidensForHandlesAndScalesToTheWindow)
{
    RecordingView view;
    doc.AttachView(&view);
    TestElement* e = Make(DrawKind::Entite, CRect(10, 20, 110, 70));

    // Not selected, the rectangle grows by 1 on each side. Once the element is selected the
    // handles need more room: 5 on the left and at the bottom, 6 at the top and on the right.
    e->InvalidateInView(&view);
    view.m_lstSelection = {e};
    e->InvalidateInView(&view);
    view.m_zoomNum = CSize(200, 200);
    // The layout kept for the earlier zoom is dropped before the next call. The third rectangle is
    // then the second one doubled: (5, 14, 116, 75) becomes (10, 28, 232, 150).
    e->ResetLayoutCache(true);
    e->InvalidateInView(&view);
    EXPECT_EQ(view.rects, (QList<CRect>{CRect(9, 19, 111, 71), CRect(5, 14, 116, 75), CRect(10, 28, 232, 150)}));

    // Without a window every window redraws.
    e->InvalidateInView(nullptr);
    EXPECT_EQ(view.wholeUpdates, 1);
    // An element without a place draws nowhere.
    e->rect = EmptySentinelRect();
    e->ResetLayoutCache(true);
    view.rects.clear();
    e->InvalidateInView(&view);
    EXPECT_TRUE(view.rects.isEmpty());
    // The view is a local, so the document has to let go of it before the test returns.
    doc.DetachView(&view);
}

TEST_F(ElementBase, SelectionSpreadsThroughLinkedElementsThatAccept)
{
    TestElement* a = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    TestElement* b = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("B"));
    auto* guard = new RefusingElement(&doc, DrawKind::Contrainte);
    doc.AddObject(guard);
    TestElement* beyond = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("C"));
    // a - b, a - guard - beyond, and b - a again (a cycle).
    a->SetLinked(b, true);
    // The link back closes a cycle, so the walk has to remember where it has been or it would not
    // end.
    b->SetLinked(a, true);
    a->SetLinked(guard, true);
    guard->SetLinked(beyond, true);

    FakeView& view = t.view;
    a->SelectWithLinked(&view, a);
    // A set makes the comparison independent of the order of the walk, but it also hides
    // duplicates; the size check below finds those. The guard is missing from the expected set,
    // and so is the element behind it, which can be reached only through the guard.
    const QSet<CDrawObj*> marked(view.m_lstMarques.cbegin(), view.m_lstMarques.cend());
    EXPECT_EQ(marked, (QSet<CDrawObj*>{a, a->m_pTitre, a->m_pCorps, a->m_pCommentaire, b, b->m_pTitre, b->m_pCorps,
                                       b->m_pCommentaire}));
    EXPECT_EQ(view.m_lstMarques.size(), marked.size()); // each once
    EXPECT_EQ(view.m_lstVisites.first(), a);

    // Added again: the list keeps one entry.
    a->AddToSelection(&view);
    EXPECT_EQ(view.m_lstMarques.count(a), 1);
}

TEST_F(ElementBase, RemovalCascadesThroughChainsAndEveryWindowForgets)
{
    RecordingView other;
    doc.AttachView(&other);
    TestElement* a = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    TestElement* b = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("B"));
    auto* first = new ChainSegment(&doc);
    auto* second = new ChainSegment(&doc);
    doc.AddObject(first);
    doc.AddObject(second);
    // The link runs from `a` over the two segments to `b`. Only the first belongs to `a`, so the
    // second can be reached only through the chain.
    first->SetOwner(a);
    second->SetOwner(b);
    first->SetNext(second);
    second->SetPrevious(first);

    t.view.m_lstSelection = {a, b};
    // The lists of both windows are seeded with segments and texts as well as elements, one of
    // them twice, because forgetting an object means removing each of its entries from each list.
    t.view.m_lstMarques = {first, second, a->m_pTitre};
    other.m_lstSelection = {second};
    other.m_lstMarques = {b, a->m_pCorps, second, second};
    other.m_lstVisites = {first};

    ObjectList removed;
    // The walk starts at `a`, takes its three texts and its segment, and goes on from there to the
    // second segment. It stops at `b`, an entity, which does not have to go with a link that ends
    // at it.
    a->RemoveFromModel(&t.view, a, nullptr, removed);
    // The element, its three texts and both segments of the link.
    EXPECT_EQ(removed.size(), 6);
    // Ten objects were stored, two named elements of four objects each and two segments; six are
    // removed.
    EXPECT_EQ(doc.m_objets.size(), 4);
    EXPECT_TRUE(doc.Contains(b));
    EXPECT_EQ(t.view.m_lstSelection, ObjectList{b});
    EXPECT_TRUE(t.view.m_lstMarques.isEmpty());
    EXPECT_TRUE(other.m_lstSelection.isEmpty());
    EXPECT_EQ(other.m_lstMarques, ObjectList{b});
    EXPECT_TRUE(other.m_lstVisites.isEmpty());
    // What stays links only to what stays.
    EXPECT_EQ(b->m_liens, (ObjectList{b->m_pTitre, b->m_pCorps, b->m_pCommentaire}));
    doc.DetachView(&other);
}

TEST_F(ElementBase, ExportCommentInTheThreeModes)
{
    TestElement* e = AddNamedElement(doc, DrawKind::Contrainte, QStringLiteral("Ma Contrainte"));
    e->m_pCorps->lstScript = {QStringLiteral("CREATE VIEW v;"), QString()};
    e->m_pCorps->nPositionScript = 9;
    e->m_pCommentaire->lstLignes = {QStringLiteral("Règle */ fin"), QStringLiteral("2e ligne")};

    const struct { int mode; const char* comment; } cases[] = {
        {0, ""},
        {1, "/* Règle * / fin\n2e ligne */"},
        {2, "--Règle */ fin\n--2e ligne"},
        {3, ""},
    };
    for (const auto& c : cases) {
        // A new note for each mode, so nothing left from the previous one can satisfy the checks.
        ExportNote note;
        ASSERT_TRUE(e->BuildExportComment(note, c.mode)) << c.mode;
        EXPECT_EQ(note.strCommentaire, QString::fromUtf8(c.comment)) << c.mode;
        // The name is the title in lower case, and the order is the script position stored in the
        // body text.
        EXPECT_EQ(note.strNom, QStringLiteral("ma contrainte"));
        EXPECT_EQ(note.nOrdre, 9);
        // An empty line is put in front of the script. The empty line at the end is the script's
        // own and is kept.
        EXPECT_EQ(note.lstLignes, (QStringList{QString(), QStringLiteral("CREATE VIEW v;"), QString()}));
    }

    // A rule writes its description as "--" lines in the modes without a comment form.
    auto* rule = new DescribedRule(&doc, DrawKind::Regle);
    doc.AddObject(rule);
    // Only a body is made for the rule; with no title text, the name of the note must come out
    // empty instead of failing.
    rule->m_pCorps = new CDrawTexte(&doc, QString(), rule, TEXT_BODY);
    doc.AddObject(rule->m_pCorps);
    rule->m_pCorps->lstScript = {QStringLiteral("UPDATE t SET x = 1;")};
    for (const int mode : {0, 3}) {
        ExportNote note;
        ASSERT_TRUE(rule->BuildExportComment(note, mode));
        EXPECT_EQ(note.strCommentaire, QStringLiteral("--desc")) << mode;
        EXPECT_EQ(note.strNom, QString()); // no title
    }

    // Nothing to export: only empty script lines, an external element, no body.
    ExportNote note;
    e->m_pCorps->lstScript = {QString(), QString()};
    EXPECT_FALSE(e->BuildExportComment(note, 1));
    // The rule still has its script line, so the refusal below comes from the external mark alone.
    rule->m_bDerive = 1;
    EXPECT_FALSE(rule->BuildExportComment(note, 2));
    TestElement* bare = Make(DrawKind::Heritage);
    EXPECT_FALSE(bare->BuildExportComment(note, 2));
}

TEST_F(ElementBase, UniqueNamesOfShortAndMultiLineTitles)
{
    // Names are compared without regard to case, and the added title keeps its own spelling. In
    // "Lot_2b" the number read is 2, so the next is 3 and the trailing letter is lost. With
    // several lines the number goes on the last one.
    const struct { const char* existing; const char* added; QStringList expected; } cases[] = {
        {"_1", "_1", {QStringLiteral("_1_1")}},       // too short to carry a number
        {"ab_", "AB_", {QStringLiteral("AB__1")}},    // nothing after the last "_"
        {"lot_2b", "Lot_2b", {QStringLiteral("Lot_3")}}, // the number is read from the front
        {"bon\r\nclient", "Bon\r\nClient", {QStringLiteral("Bon"), QStringLiteral("Client_1")}},
    };
    for (const auto& c : cases) {
        // A document of its own for each row, so titles from earlier rows cannot clash with the
        // next one.
        CZizarirDoc local;
        AddNamedElement(local, DrawKind::Entite, QString::fromUtf8(c.existing))->m_pTitre->lstLignes =
            SplitLines(QString::fromUtf8(c.existing));
        // The second element is of another kind than the first: the name has to be unique across
        // both. Its title is set only afterwards, so that MakeUniqueName meets the clash in place.
        TestElement* e = AddNamedElement(local, DrawKind::Relation, QString());
        e->m_pTitre->lstLignes = SplitLines(QString::fromUtf8(c.added));
        MakeUniqueName(e);
        EXPECT_EQ(e->m_pTitre->lstLignes, c.expected) << c.added;
    }
}

TEST_F(ElementBase, PenWidthsScaleWithHalvesRoundedDown)
{
    TestElement* e = Make(DrawKind::Entite);
    // Worked out: 3 * 1.5 = 4.5 gives 4, 5 * 1.5 = 7.5 gives 7 and 3 * 1.7 = 5.1 gives 5. A width
    // of 0 stays 0 whatever the factor.
    const struct { int width; double factor; int expected; } cases[] = {
        {3, 1.5, 4}, {5, 1.5, 7}, {3, 1.7, 5}, {1, 2.0, 2}, {0, 3.0, 0},
    };
    for (const auto& c : cases) {
        e->m_logpenMCD.lopnWidth = {c.width, c.width};
        // The second component differs from the first on this pen, so the restore must bring back
        // both components of each pen, not one value for all.
        e->m_logpenMLD.lopnWidth = {c.width, 1};
        // Saving comes before scaling, because the restore goes back to the numbers kept here: 4
        // divided by 1.5 would not give 3 again.
        e->SavePenWidths();
        e->ScalePenWidths(c.factor);
        EXPECT_EQ(e->m_logpenMCD.lopnWidth.x, c.expected) << c.width << " x " << c.factor;
        EXPECT_EQ(e->m_logpenMLD.lopnWidth.x, c.expected);
        e->RestorePenWidths();
        EXPECT_EQ(e->m_logpenMCD.lopnWidth.y, c.width);
        EXPECT_EQ(e->m_logpenMLD.lopnWidth.y, 1);
    }
}
