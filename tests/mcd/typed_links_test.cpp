// CIF, constraint, rule and illustration links: their items, ends, target flags and
// labels.
#include <gtest/gtest.h>

#include "link_fixture.h"
#include "model/services/view_context.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_objet_libre.h"
#include "mcd/draw_arc_regle.h"
#include "support/placed_element.h"

namespace {

// Checks the CIF, constraint, rule and illustration links, each built as a chain of nodes between
// two elements with optional bends in between. The link's items are reached through Items on the
// head, while labels, flags and ends can be asked of other nodes, which find them along the chain.
// Nodes cache some answers, so tests that edit items directly drop the caches before asking a node
// again. What a link shows also depends on the window's presentation flags and the document's
// settings, which the tests change as they go.
CUnParametre* NewItem(int genre, const QString& label, int lissage = 0)
{
    auto* item = new CUnParametre;
    item->nGenre = genre;
    item->strLibelle = label;
    item->bLissageCassure = lissage;
    return item;
}

} // namespace

TEST_F(LinkTest, EachTypedLinkStartsWithOneItemOfItsKind)
{
    TestElement* a = Entity(QStringLiteral("A"));
    TestElement* b = Association(QStringLiteral("B"));
    struct Case { const char* name; CDrawArc* head; int kind; int type; int genre; };
    // The constraint link has no item kind of its own: it shares PARAM_CIF with the CIF link,
    // while the other two each have theirs.
    const Case cases[] = {
        {"CIF", Link<CDrawArcCif>(a, b).front(), DrawKind::ArcCif, DrawType::ArcCif, PARAM_CIF},
        {"constraint", Link<CDrawArcContrainte>(a, b).front(), DrawKind::ArcContrainte, DrawType::ArcContrainte, PARAM_CIF},
        {"rule", Link<CDrawArcRegle>(a, b).front(), DrawKind::ArcRegle, DrawType::ArcRegle, PARAM_REGLE},
        {"illustration", Link<CDrawArcObjetLibre>(a, b).front(), DrawKind::ArcObjetLibre, DrawType::ArcObjetLibre,
         PARAM_OBJET_LIBRE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.head->m_nKind, c.kind);
        EXPECT_EQ(c.head->GetType(), c.type);
        // This must stop the test on failure, because first() below needs a list that is not
        // empty.
        ASSERT_EQ(Items(c.head).size(), 1);
        const CUnParametre* item = Items(c.head).first();
        EXPECT_EQ(item->nGenre, c.genre);
        EXPECT_EQ(item->bCible, 0);
        EXPECT_EQ(item->bLissageCassure, 0);
        EXPECT_EQ(item->strLibelle, QString());
    }
}

TEST_F(LinkTest, SetCibleCreatesTheItemWhenMissingAndMarksEveryItemOfItsKind)
{
    TestElement* cif = AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF"));
    TestElement* client = Entity(QStringLiteral("Client"));
    // One bend gives three nodes: the head at the CIF, nodes[1] at the bend and the tail at the
    // client.
    auto nodes = Link<CDrawArcCif>(cif, client, {CPoint(2, 2)});
    CDrawArcCif* head = nodes.front();
    CDrawArcCif* tail = nodes.back();
    // Removes the item the link was born with, so that SetCible has to create one.
    DeleteParametreList(Items(head));

    // This call also fills the tail's cache with 0, which the check after SetCible relies on.
    EXPECT_EQ(tail->GetCible(), 0);
    tail->SetCible(1);
    // SetCible was called on the tail, yet the new item is found through the head: the link has
    // one list, whichever node is asked.
    ASSERT_EQ(Items(head).size(), 1);
    EXPECT_EQ(Items(head).first()->nGenre, int(PARAM_CIF));
    EXPECT_EQ(Items(head).first()->bCible, 1);
    EXPECT_EQ(tail->GetCible(), 0); // cached until the caches are dropped
    tail->InvalidateCaches();
    EXPECT_EQ(tail->GetCible(), 1);

    // The list now holds two items of the link's kind and one of another. Only the second has
    // smoothing set, to show which item decides it.
    Items(head).append(NewItem(PARAM_CIF, QStringLiteral("second"), 1));
    Items(head).append(NewItem(PARAM_REGLE, QStringLiteral("other")));
    head->SetCible(0);
    EXPECT_EQ(Items(head)[0]->bCible, 0);
    EXPECT_EQ(Items(head)[1]->bCible, 0);
    Items(head)[0]->strLibelle = QStringLiteral("acheteur");
    // Items 0 and 1 go from 0 to 1 while item 2, a PARAM_REGLE item, stays at 0: the flag is
    // written by kind, not by position.
    head->SetCible(1);
    EXPECT_EQ(Items(head)[1]->bCible, 1);
    EXPECT_EQ(Items(head)[2]->bCible, 0);
    EXPECT_EQ(tail->GetLibelle(), QStringLiteral("acheteur"));
    // The second item asks for smoothing, but for a CIF link the first one decides. An
    // illustration link reads its items differently.
    EXPECT_FALSE(tail->IsCassureLissee()); // the first item's

    EXPECT_EQ(tail->GetCif(), cif);
    // Asked of the bend, which touches neither element itself: the answer comes from the ends of
    // the chain.
    EXPECT_EQ(nodes[1]->GetEntite(), client);
    // The other end is a CIF, so there is no association to return.
    EXPECT_EQ(nodes[1]->GetRelation(), nullptr);

    // The constraint link shares the behaviour with its own end.
    TestElement* contrainte = AddNamedElement(doc, DrawKind::Contrainte, QStringLiteral("I"));
    auto constraintLink = Link<CDrawArcContrainte>(contrainte, Association(QStringLiteral("Passer")));
    DeleteParametreList(Items(constraintLink.front()));
    constraintLink.back()->SetCible(1);
    // Here the target flag is first asked for after SetCible, so no older answer is cached and
    // InvalidateCaches is not needed.
    EXPECT_EQ(constraintLink.back()->GetCible(), 1);
    EXPECT_EQ(constraintLink.back()->GetContrainte(), contrainte);
    // The item SetCible created carries an empty label.
    EXPECT_EQ(constraintLink.front()->GetLibelle(), QString());
}

TEST_F(LinkTest, CheckRoleTrimsTheRole)
{
    auto nodes = Link<CDrawArcCif>(AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF")),
                                   Entity(QStringLiteral("Client")));
    QString role = QStringLiteral("  acheteur  ");
    // Both flags start as true, so finding them false proves that CheckRole wrote them.
    bool used = true, notARole = true;
    EXPECT_TRUE(nodes.front()->CheckRole(false, role, used, notARole));
    EXPECT_EQ(role, QStringLiteral("acheteur"));
    EXPECT_FALSE(used);
    EXPECT_FALSE(notARole);
}

TEST_F(LinkTest, TypedLinkLabelsByPresentation)
{
    TestElement* a = Entity(QStringLiteral("A"));
    TestElement* b = Association(QStringLiteral("B"));
    // The uml and mld columns say whether GetLabel and GetAltLabel give the item's text or an
    // empty string. GetShortLabel gives it for all four links.
    struct Case { const char* name; CDrawArc* head; int genre; bool uml; bool mld; };
    const Case cases[] = {
        {"CIF", Link<CDrawArcCif>(a, b).front(), PARAM_CIF, false, false},
        {"constraint", Link<CDrawArcContrainte>(a, b).front(), PARAM_CIF, false, false},
        {"rule", Link<CDrawArcRegle>(a, b).front(), PARAM_REGLE, true, true},
        {"illustration", Link<CDrawArcObjetLibre>(a, b).front(), PARAM_OBJET_LIBRE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUnParametre* item = Items(c.head).first();
        item->strLibelle = QStringLiteral("étiquette");
        // A value that would show a change: both label calls receive the flag and must leave it at
        // 3.
        int flag = 3;
        EXPECT_EQ(c.head->GetShortLabel(item), QStringLiteral("étiquette"));
        EXPECT_EQ(c.head->GetLabel(item, flag), c.uml ? QStringLiteral("étiquette") : QString());
        EXPECT_EQ(c.head->GetAltLabel(item, flag), c.mld ? QStringLiteral("étiquette") : QString());
        EXPECT_EQ(flag, 3); // no red row
        // An item of another kind has no label here.
        CUnParametre leg;
        // The item has a text but a kind none of these links label, so an empty result can only
        // come from the check on the kind.
        leg.nGenre = PARAM_CARDINALITE;
        leg.strLibelle = QStringLiteral("x");
        EXPECT_EQ(c.head->GetShortLabel(&leg), QString());
    }
}

TEST_F(LinkTest, ARuleLinkTouchingACifIsHiddenInUmlOnly)
{
    TestElement* regle = AddNamedElement(doc, DrawKind::Regle, QStringLiteral("R"));
    TestElement* cif = AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF"));
    TestElement* contrainte = AddNamedElement(doc, DrawKind::Contrainte, QStringLiteral("X"));
    TestElement* heritage = AddNamedElement(doc, DrawKind::Heritage, QStringLiteral("H"));
    // The CIF comes first in this chain and the rule last, the reverse of the next two links: the
    // answer must not depend on the direction.
    auto toCif = Link<CDrawArcRegle>(cif, regle);
    auto toConstraint = Link<CDrawArcRegle>(regle, contrainte);
    auto toInheritance = Link<CDrawArcRegle>(regle, heritage, {CPoint(1, 1)});

    // The same node is shown while the window is in the MCD, so the refusals below come from the
    // UML flag alone.
    EXPECT_TRUE(toCif.back()->IsShownInUml(&view));
    view.m_bUML = 1;
    // No cache is dropped after the switch: the answer has to follow the window passed in.
    EXPECT_FALSE(toCif.back()->IsShownInUml(&view));
    EXPECT_FALSE(toCif.front()->IsShownInUml(&view));
    EXPECT_TRUE(toConstraint.front()->IsShownInUml(&view));
    // Asked of the bend, so a middle node must find the ends as well.
    EXPECT_TRUE(toInheritance[1]->IsShownInUml(&view));

    EXPECT_EQ(toCif.back()->GetCif(), cif);
    EXPECT_EQ(toCif.back()->GetContrainte(), nullptr);
    EXPECT_EQ(toConstraint.back()->GetContrainte(), contrainte);
    EXPECT_EQ(toInheritance[1]->GetHeritage(), heritage);
}

TEST_F(LinkTest, AnIllustrationLinkTakesItsLabelFromItsFirstItemOfKind)
{
    TestElement* note = AddNamedElement(doc, DrawKind::Titre, QStringLiteral("Note"));
    TestElement* regle = AddNamedElement(doc, DrawKind::Regle, QStringLiteral("R"));
    auto nodes = Link<CDrawArcObjetLibre>(note, regle);
    CDrawArcObjetLibre* tail = nodes.back();
    // A reference to the link's own list: the edits below change the link itself, and its nodes
    // keep older answers until their caches are dropped.
    CPtrListParametre& items = Items(nodes.front());
    DeleteParametreList(items);
    // Three items set label against smoothing: another kind with smoothing, the first of the
    // link's kind without it, then a second of that kind with it.
    items.append(NewItem(PARAM_RUBRIQUE, QStringLiteral("avant"), 1));
    items.append(NewItem(PARAM_OBJET_LIBRE, QStringLiteral("flux")));
    items.append(NewItem(PARAM_OBJET_LIBRE, QStringLiteral("après"), 1));

    EXPECT_EQ(tail->GetLibelle(), QStringLiteral("flux"));
    EXPECT_TRUE(tail->IsCassureLissee()); // an item read before it smooths the link
    EXPECT_EQ(tail->GetRegle(), regle);

    items[0]->bLissageCassure = 0;
    tail->InvalidateCaches();
    // The third item still asks for smoothing, but reading ends at the first item of the link's
    // kind, so it has no say.
    EXPECT_FALSE(tail->IsCassureLissee());

    // Without an item of its kind, the last item read names it.
    DeleteParametreList(items);
    items.append(NewItem(PARAM_RUBRIQUE, QStringLiteral("seul")));
    tail->InvalidateCaches();
    EXPECT_EQ(tail->GetLibelle(), QStringLiteral("seul"));
}

namespace {

// A window of the test document in a presentation: 0 MCD, 1 UML, 2 MLD.
void Present(ViewContext& view, int presentation)
{
    // Both flags are written each time, so going from UML to MLD clears the first. With 0 neither
    // is set, which is the MCD.
    view.m_bUML = presentation == 1;
    view.m_bMLD = presentation == 2;
}

} // namespace

TEST_F(LinkTest, TypedLinksShowAndAnswerTheMouseInTheirOwnPresentations)
{
    auto at = [&](int kind, int x) { return AddPlacedElement(doc, kind, CPoint(x, 0)); };
    // Every link runs from (0, 0) to (400, 0); the rectangle meets its middle.
    const CRect middle(195, -5, 205, 5);
    // The three answers are independent. In the MLD a constraint link can be selected but is
    // neither visible nor hit, while a rule link is hit but is neither visible nor selectable.
    struct Expected { bool visible, selectable, hit; };
    struct Case {
        const char* name;
        CDrawArc* tail;
        bool illustrations;
        Expected byPresentation[3]; // MCD, UML, MLD
    };
    const Case cases[] = {
        {"CIF link", Link<CDrawArcCif>(at(DrawKind::Cif, 0), at(DrawKind::Entite, 400)).back(), true,
         {{true, true, true}, {false, false, false}, {false, false, false}}},
        {"constraint link", Link<CDrawArcContrainte>(at(DrawKind::Contrainte, 0), at(DrawKind::Relation, 400)).back(),
         true, {{true, true, true}, {true, true, true}, {false, true, false}}},
        {"rule link to an entity", Link<CDrawArcRegle>(at(DrawKind::Regle, 0), at(DrawKind::Entite, 400)).back(), true,
         {{true, true, true}, {true, true, true}, {false, false, true}}},
        {"rule link to a CIF", Link<CDrawArcRegle>(at(DrawKind::Regle, 0), at(DrawKind::Cif, 400)).back(), true,
         {{true, true, true}, {true, false, true}, {false, false, true}}},
        {"illustration link", Link<CDrawArcObjetLibre>(at(DrawKind::Titre, 0), at(DrawKind::Titre, 400)).back(), true,
         {{true, true, true}, {true, true, true}, {true, true, true}}},
        {"illustration link, illustrations hidden",
         Link<CDrawArcObjetLibre>(at(DrawKind::Titre, 0), at(DrawKind::Titre, 400)).back(), false,
         {{false, true, true}, {false, true, true}, {false, true, true}}},
    };
    for (const Case& c : cases) {
        // Hiding the illustrations changes visibility only: the last case must still be selectable
        // and hit in all three presentations.
        view.m_bAfficherTitre = c.illustrations ? 1 : 0;
        for (int p = 0; p < 3; ++p) {
            Present(view, p);
            // The window has just changed presentation, so an answer cached under the previous one
            // must not be reused.
            c.tail->InvalidateCaches();
            const Expected& e = c.byPresentation[p];
            EXPECT_EQ(c.tail->IsVisible(&view), e.visible) << c.name << " in presentation " << p;
            EXPECT_EQ(c.tail->IsSelectable(&view), e.selectable) << c.name << " in presentation " << p;
            EXPECT_EQ(c.tail->IntersectsRect(middle, &view), e.hit) << c.name << " in presentation " << p;
        }
        // Outside the window's urbanisation view, none shows nor is selected.
        Present(view, 0);
        // The window's mask 4 and the nodes' mask 2 share no bit, so the link lies outside the
        // window's view.
        doc.m_nVueMax = 2;
        view.m_nMasqueVues = 4;
        // The mask is kept per node, so the whole chain is marked, from the tail back to the head.
        for (CDrawObj* n = c.tail; n; n = n->m_pPrecedent)
            n->m_nMasqueVues = 2;
        EXPECT_FALSE(c.tail->IsVisible(&view)) << c.name;
        EXPECT_FALSE(c.tail->IsSelectable(&view)) << c.name;
        // The window's mask and the document's view limit go back to 0, so that the next case's
        // checks by presentation run unmasked.
        view.m_nMasqueVues = 0;
        doc.m_nVueMax = 0;
    }
}

TEST_F(LinkTest, TypedLinkLabelsSitOnTheSegmentThatLeavesTheirEnd)
{
    auto at = [&](int kind, int x) { return AddPlacedElement(doc, kind, CPoint(x, 0)); };
    auto mcdAnchors = [&](CDrawArc* head) {
        TextAlignments alignments;
        // Alignments start at 6 and anchors at (0, 0), so an entry CalcSize does not write can be
        // told from one it does.
        alignments.fill(6);
        TextAnchors anchors;
        anchors.fill(CPoint(0, 0));
        head->CalcSize(&view, TEXT_BODY, alignments, anchors);
        EXPECT_EQ(alignments, (TextAlignments{6, 6, 6, 6, 6, 6})); // the MCD rule aligns nothing
        return anchors;
    };
    // The label belongs to the association side in these settings: the CIF and
    // constraint links still put theirs on the end that is not an association.
    doc.m_settings.TexteArcQuelCote = 1;

    // An association (0, 0), a bend (300, 0), a CIF (600, 0): from the CIF, whose box ends
    // at 550, the first segment is long enough.
    CDrawArc* cif = Link<CDrawArcCif>(at(DrawKind::Relation, 0), at(DrawKind::Cif, 600), {CPoint(300, 0)}).front();
    TextAnchors a = mcdAnchors(cif);
    // The first segment runs from the CIF's edge at 550 to the bend at 300, and its middle is 425.
    // Had the label followed the setting, it would sit on the association's side of the bend.
    EXPECT_EQ(a[TextAnchorIndex(0, true)], CPoint(425, 0));
    EXPECT_EQ(a[TextAnchorIndex(0, false)], CPoint(425, 0));
    EXPECT_EQ(a[TextAnchorIndex(1, false)], CPoint(0, 0)); // no label in UML: left as it was

    // A rule link follows the setting: its label leaves the association, for the MCD and UML.
    CDrawArc* rule = Link<CDrawArcRegle>(at(DrawKind::Entite, 1000), at(DrawKind::Relation, 1600),
                                         {CPoint(1300, 0)}).front();
    a = mcdAnchors(rule);
    // The association's box ends at 1550 and the bend is at 1300, so the middle is 1425.
    EXPECT_EQ(a[TextAnchorIndex(0, true)], CPoint(1425, 0));
    EXPECT_EQ(a[TextAnchorIndex(1, false)], CPoint(1425, 0));
    // The MLD entry is not written and keeps its starting value.
    EXPECT_EQ(a[TextAnchorIndex(2, false)], CPoint(0, 0));

    // A segment shorter than the distance (40) passes the label on; a link between
    // illustrations keeps it on its first segment, whose text is a free label.
    doc.m_settings.TexteArcQuelCote = 0;
    view.m_bAfficherTitre = 1;
    CDrawArc* shortRule = Link<CDrawArcRegle>(at(DrawKind::Regle, 2000), at(DrawKind::Titre, 2400),
                                              {CPoint(2080, 0)}).front();
    // From the rule's edge at 2050 to the bend at 2080 there are only 30, under 40. The label
    // moves to the next segment, from 2080 to the title's edge at 2350, whose middle is 2215.
    EXPECT_EQ(mcdAnchors(shortRule)[TextAnchorIndex(0, true)], CPoint(2215, 0));
    CDrawArc* free = Link<CDrawArcObjetLibre>(at(DrawKind::Titre, 3000), at(DrawKind::Titre, 3400),
                                              {CPoint(3080, 0)}).front();
    a = mcdAnchors(free);
    for (int p = 0; p < 3; ++p) {
        // The first segment is just as short, 3050 to 3080, but the label stays at its middle,
        // 3065, and does so in all three presentations.
        EXPECT_EQ(a[TextAnchorIndex(p, true)], CPoint(3065, 0)) << p;
        EXPECT_EQ(a[TextAnchorIndex(p, false)], CPoint(3065, 0)) << p;
    }
}

TEST_F(LinkTest, AUmlLabelStandsBesideTheLineAtItsDistance)
{
    auto at = [&](int kind, int x, int y) { return AddPlacedElement(doc, kind, CPoint(x, y)); };
    auto uml = [&](CDrawArc* head, CPoint& point) {
        // Both alignments start at 6. The pair returned is what the call left in them, while the
        // position comes back through point.
        int horizontal = 6;
        int vertical = 6;
        EXPECT_TRUE(head->ComputeLabelPoint(&view, point, horizontal, vertical, true, false, false, false, nullptr));
        return std::make_pair(horizontal, vertical);
    };
    CPoint point;
    // Leaving the entity's right side horizontally: above the line without role, on it
    // with one.
    CDrawArc* flat = Link(at(DrawKind::Entite, 0, 0), at(DrawKind::Relation, 300, 0)).front();
    EXPECT_EQ(uml(flat, point), std::make_pair(0, 8));
    // The entity's right edge is at 50, so the label starts 10 beyond it, at the height of the
    // line.
    EXPECT_EQ(point, CPoint(60, 0));
    flat->SetRole(QStringLiteral("client"), 1, 0, 0);
    // The role changes only the vertical alignment, from 8 to 6.
    EXPECT_EQ(uml(flat, point), std::make_pair(0, 6));

    // Leaving its bottom downwards: below, shifted to the right.
    CDrawArc* down = Link(at(DrawKind::Entite, 1000, 0), at(DrawKind::Relation, 1000, 300)).front();
    EXPECT_EQ(uml(down, point), std::make_pair(0, 0));
    // The line runs down x = 1000 and the label stands 5 to its right.
    EXPECT_EQ(point, CPoint(1005, 35));

    // No end element: no label.
    CDrawArc* loose = Link(nullptr, at(DrawKind::Relation, 2000, 0)).front();
    // The helper above expects success, so this call is made directly, with alignments of its own.
    int horizontal = 6;
    int vertical = 6;
    EXPECT_FALSE(loose->ComputeLabelPoint(&view, point, horizontal, vertical, true, false, false, false, nullptr));
    // The point still held (1005, 35) from the previous link: a refusal overwrites it with a value
    // far off the diagram instead of leaving the old one.
    EXPECT_EQ(point, CPoint(-9999, -9999));
}
