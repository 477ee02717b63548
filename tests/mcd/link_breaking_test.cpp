// Breaking a link at a point: which segment a point is near, the new bend node (class,
// place on the grid, chain, items) and what is left alone.
#include <gtest/gtest.h>

#include <typeinfo>

#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_heritage_uml.h"
#include "mcd/draw_arc_objet_libre.h"
#include "mcd/draw_arc_regle.h"
#include "mcd/leg_items.h"
#include "mcd/link_breaking.h"
#include "support/placed_element.h"
#include "link_fixture.h"

namespace {

// Each test builds links between placed elements at round coordinates, so the foot of a
// perpendicular and its distance can be worked out by hand. Two ways in are covered: without a
// node, BreakLinkAtPoint relies on a search like FindLinkSegmentAt and applies a tolerance; with a
// node given, it splits the segment that starts there and does no search. A link is a chain of
// CDrawArc nodes, and the fixture's Link returns them from head to tail.
class LinkBreakingTest : public LinkTest {
protected:
    // The expected feet and distances take the link ends as lying exactly at these centres, so
    // moving an element changes the numbers in the test that uses it.
    PlacedElement* At(int kind, CPoint centre) { return AddPlacedElement(doc, kind, centre); }
};

// A segment is named by the node that starts it, so a hit on the second half of the leg gives the
// bend, leg[1]. For (50, 46) the segment runs along y = x: the foot is (48, 48) and the distance
// is the square root of 2² + 2², about 2.828.
TEST_F(LinkBreakingTest, FindsTheNearestSegmentOfTheLinksShown)
{
    // A leg E (0, 0) -> bend (100, 100) -> A (200, 0), and a flat link X (0, 300) -> Y (200, 300).
    auto leg = Link(At(DrawKind::Entite, {0, 0}), At(DrawKind::Relation, {200, 0}), {CPoint(100, 100)});
    auto flat = Link(At(DrawKind::Entite, {0, 300}), At(DrawKind::Relation, {200, 300}));

    const struct {
        CPoint point;
        CDrawArc* node;
        CPoint foot;
        double distance;
    } cases[] = {
        {{50, 46}, leg[0], {48, 48}, 2.828},
        {{150, 54}, leg[1], {148, 52}, 2.828},
        {{100, 305}, flat[0], {100, 300}, 5.0},
        {{120, 290}, flat[0], {120, 300}, 10.0},
    };
    // The search itself has no cut-off at the breaking tolerance: the points 5 and 10 units away
    // still give a hit.
    for (const auto& c : cases) {
        const LinkSegmentHit hit = FindLinkSegmentAt(doc, &view, c.point);
        EXPECT_EQ(hit.node, c.node) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.foot, c.foot) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(hit.distance, c.distance, 0.001) << c.point.x << "," << c.point.y;
    }
}

// The limit is strict: 5 units away leaves the link whole, 4 units breaks it. The foot must also
// fall within the segment, which is why (-3, 300) fails although it is only 3 units from the end.
TEST_F(LinkBreakingTest, BreaksOnlyBelowTheTolerance)
{
    auto flat = Link(At(DrawKind::Entite, {0, 300}), At(DrawKind::Relation, {200, 300}));
    const qsizetype count = doc.m_objets.size();

    const struct {
        CPoint point;
        bool breaks;
    } cases[] = {
        {{100, 305}, false},  // exactly the tolerance away
        {{100, 295}, false},
        {{205, 300}, false},  // on the segment's line, beyond its end
        {{-3, 300}, false},
        {{100, 304}, true},
    };
    // The cases share one link, so the one that breaks it comes last; placed earlier, it would
    // leave the later points facing two shorter segments.
    for (const auto& c : cases) {
        CDrawArc* node = BreakLinkAtPoint(doc, &view, c.point);
        EXPECT_EQ(node != nullptr, c.breaks) << c.point.x << "," << c.point.y;
    }
    // One node more in total shows that the four refused points added nothing to the document.
    EXPECT_EQ(doc.m_objets.size(), count + 1);
    EXPECT_EQ(flat[0]->CountChain(), 3);
    EXPECT_EQ(dynamic_cast<CDrawArc*>(flat[0]->m_pSuivant)->rattach.pt, CPoint(100, 300));
}

TEST_F(LinkBreakingTest, NewNodeIsAFreeBendChainedBetweenTheTwoNodes)
{
    TestElement* e = At(DrawKind::Entite, {0, 0});
    TestElement* a = At(DrawKind::Relation, {200, 0});
    auto leg = Link(e, a);
    Items(leg[0]).first()->nCardinalite = CARD_1_1;
    auto other = Link(At(DrawKind::Entite, {0, 100}), a);
    // Copied before the break, because the comparison below checks the order of A's legs as well
    // as which ones it has.
    const ObjectList legsOfA = a->m_liens;
    // Cleared after the setup, so that the flag read below can only come from the break.
    doc.SetModifiedFlag(false);

    CDrawArc* node = BreakLinkAtPoint(doc, &view, CPoint(80, 2));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.Contains(node));
    EXPECT_EQ(typeid(*node), typeid(CDrawArc));
    EXPECT_EQ(node->rattach.nAncre, 0);
    EXPECT_EQ(node->rattach.pt, CPoint(80, 0));
    EXPECT_EQ(node->m_pProprietaire, nullptr);

    // The chain: head, new node, tail; the ends keep their owners and their order of legs.
    EXPECT_EQ(leg[0]->m_pSuivant, node);
    EXPECT_EQ(node->m_pPrecedent, leg[0]);
    EXPECT_EQ(node->m_pSuivant, leg[1]);
    EXPECT_EQ(leg[1]->m_pPrecedent, node);
    EXPECT_EQ(leg[0]->m_pProprietaire, e);
    EXPECT_EQ(leg[1]->m_pProprietaire, a);
    EXPECT_EQ(a->m_liens, legsOfA);
    EXPECT_TRUE(leg[0]->m_liens.contains(node));
    // Head and tail are no longer neighbours, so the head's list must drop the tail when it gains
    // the new node; otherwise the two would still count as directly linked.
    EXPECT_FALSE(leg[0]->m_liens.contains(leg[1]));
    EXPECT_TRUE(node->m_liens.contains(leg[0]));
    EXPECT_TRUE(node->m_liens.contains(leg[1]));
    EXPECT_EQ(node->GetHead(), leg[0]);
    EXPECT_EQ(node->GetEntite(), e);
    EXPECT_EQ(node->GetRelation(), a);

    // The items stay on the head: the new node answers the head's texts and has none.
    EXPECT_EQ(node->m_pCorps, nullptr);
    EXPECT_EQ(node->GetBodyText(), leg[0]->m_pCorps);
    ASSERT_EQ(Items(leg[0]).size(), 1);
    EXPECT_EQ(Items(leg[0]).first()->nCardinalite, CARD_1_1);
    // The second leg ends at the same association, yet its chain keeps its two nodes.
    EXPECT_EQ(other[0]->CountChain(), 2);
}

// The foot (23, 47) is rounded to the nearest grid point on each axis. Step 10 gives (20, 50); the
// half grid, step 5, gives (25, 45); with the magnet off the foot is kept as it is.
TEST_F(LinkBreakingTest, SnapsTheNewNodeToTheGrid)
{
    const struct {
        int magnet, grille, half;
        CPoint expected;
    } cases[] = {
        {1, 10, 0, {20, 50}},
        {1, 10, 1, {25, 45}},
        {0, 10, 0, {23, 47}},
        {1, 0, 0, {25, 45}}, // a damaged grid is read as its smallest step
    };
    for (const auto& c : cases) {
        // A new document for each case keeps the nodes of earlier cases, which lie on the same
        // line, out of the search.
        TestDocument local;
        CZizarirDoc& d = local.doc;
        d.m_bMagnetisme = c.magnet;
        d.m_nGrille = c.grille;
        d.m_bDemiGrille = c.half;
        CDrawArc* head = new CDrawArc(&d);
        CDrawArc* tail = new CDrawArc(&d);
        d.AddObject(head);
        d.AddObject(tail);
        head->rattach.pt = CPoint(23, 0);
        tail->rattach.pt = CPoint(23, 100);
        // The chain is linked by hand in both directions, as the two nodes have no owner elements
        // and do not come from the fixture's Link.
        head->SetNext(tail);
        tail->SetPrevious(head);

        // The foot of the perpendicular from (25, 47) is (23, 47).
        CDrawArc* node = BreakLinkAtPoint(d, &local.view, CPoint(25, 47));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->rattach.pt, c.expected) << c.magnet << " " << c.grille << " " << c.half;
    }
}

TEST_F(LinkBreakingTest, NewNodeHasTheClassOfTheLink)
{
    TestElement* from = At(DrawKind::Cif, {0, 0});
    TestElement* to = At(DrawKind::Entite, {200, 0});
    // All six links run between the same two elements and so lie on top of each other. The head is
    // passed to the break below to say which one is meant, since the point alone could not tell
    // them apart.
    const QList<CDrawArc*> heads{
        Link<CDrawArc>(from, to).front(), Link<CDrawArcCif>(from, to).front(),
        Link<CDrawArcContrainte>(from, to).front(), Link<CDrawArcRegle>(from, to).front(),
        Link<CDrawArcObjetLibre>(from, to).front(), Link<CDrawArcHeritage>(from, to).front()};
    for (CDrawArc* head : heads) {
        CDrawArc* node = BreakLinkAtPoint(doc, &view, CPoint(100, 0), head);
        ASSERT_NE(node, nullptr);
        // typeid compares the exact dynamic class, so a plain CDrawArc in a link of a derived
        // class would fail here, where a dynamic_cast to the base would accept it.
        EXPECT_EQ(typeid(*node), typeid(*head));
        EXPECT_EQ(node->m_nKind, head->m_nKind);
        EXPECT_EQ(node->GetType(), head->GetType());
        // Only the head keeps the link's item.
        EXPECT_EQ(node->m_pCorps, nullptr);
        EXPECT_EQ(Items(head).size(), 1);
    }

    // Any other chain (a UML generalisation given as the segment) gets a plain link node.
    CDrawArc* generalisation = Link<CDrawArcHeritageUML>(At(DrawKind::Entite, {0, 300}),
                                                         At(DrawKind::Entite, {200, 300})).front();
    CDrawArc* node = BreakLinkAtPoint(doc, &view, CPoint(100, 300), generalisation);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(typeid(*node), typeid(CDrawArc));
    EXPECT_EQ(node->m_nKind, DrawKind::Arc);
    EXPECT_EQ(node->rattach.nAncre, 0);
    EXPECT_EQ(generalisation->m_pSuivant, node);
    EXPECT_EQ(node->m_pSuivant->m_pPrecedent, node);
}

// With a node given, neither the tolerance nor the projection applies: the bend goes to the point
// passed in, not to its foot on the segment.
TEST_F(LinkBreakingTest, GivenSegmentIsBrokenAtThePointItself)
{
    auto link = Link(At(DrawKind::Entite, {0, 0}), At(DrawKind::Relation, {200, 0}), {CPoint(100, 100)});
    const qsizetype count = doc.m_objets.size();

    // The tail has no segment after it: nothing is broken.
    EXPECT_EQ(BreakLinkAtPoint(doc, &view, CPoint(150, 50), link[2]), nullptr);
    EXPECT_EQ(doc.m_objets.size(), count);

    // A given node is broken wherever the point lies, far from the link too.
    CDrawArc* node = BreakLinkAtPoint(doc, &view, CPoint(500, 500), link[1]);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->rattach.pt, CPoint(500, 500));
    // The new node goes in right after the given one, so the chain now reads head, old bend, new
    // bend, tail.
    EXPECT_EQ(link[1]->m_pSuivant, node);
    EXPECT_EQ(node->m_pSuivant, link[2]);
}

// The switch is read from the view at each call: the same point, 1 unit from the link, finds
// nothing while illustrations are hidden and finds the link once they are shown.
TEST_F(LinkBreakingTest, LinksBetweenIllustrationsFollowTheIllustrationsSwitch)
{
    auto libre = Link<CDrawArcObjetLibre>(At(DrawKind::Titre, {0, 0}), At(DrawKind::Titre, {200, 0}));

    view.m_bAfficherTitre = 0;
    EXPECT_EQ(FindLinkSegmentAt(doc, &view, CPoint(100, 1)).node, nullptr);
    EXPECT_EQ(BreakLinkAtPoint(doc, &view, CPoint(100, 1)), nullptr);

    view.m_bAfficherTitre = 1;
    // The search is checked before the break, which splits this segment near the tested point.
    EXPECT_EQ(FindLinkSegmentAt(doc, &view, CPoint(100, 1)).node, libre[0]);
    EXPECT_NE(BreakLinkAtPoint(doc, &view, CPoint(100, 1)), nullptr);
}

} // namespace
