// The ordering passes of the element list: lines in one piece, links before their ends,
// texts after their owners, and parallel links pulled apart within a bounded number of
// sweeps whatever the grid says.
#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include "model/draw_texte.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "support/fake_services.h"
#include "support/placed_element.h"

namespace {

// A vertex of a line: its chain head is the first vertex.
class Vertex : public TestElement {
public:
    using TestElement::TestElement;
    // Walks the backward links until a vertex has none, so it works from whichever vertex it is
    // called on. It needs both directions of the chain set and no ring, which would keep it
    // turning.
    CDrawObj* GetChainHead() override
    {
        CDrawObj* e = this;
        while (e->m_pPrecedent)
            e = e->m_pPrecedent;
        return e;
    }
};

// Names the elements so that a list order can be written and compared as a line of words. Tests
// that check positions instead read the free bend of a link through BendOf.
class ArrangeTest : public ::testing::Test {
protected:
    // Hands the element back so that it can be named where it is created. Names must be unique:
    // SetOrder looks the element up by its name, and with duplicates it could get either one.
    template <typename T>
    T* Named(T* e, const QString& name)
    {
        names.insert(e, name);
        return e;
    }

    PlacedElement* Box(const QString& name, CPoint centre = CPoint(0, 0))
    {
        return Named(AddPlacedElement(doc, DrawKind::Entite, centre), name);
    }

    // A chain of T from `from` to `to` through free bends; its nodes are named
    // name1, name2...
    template <typename T = CDrawArc>
    QList<T*> Link(CDrawObj* from, CDrawObj* to, const QList<CPoint>& bends = {}, const QString& name = {})
    {
        QList<T*> nodes;
        auto add = [&](CDrawObj* owner, CPoint point) {
            auto* node = new T(&doc);
            doc.AddObject(node);
            // The two ends have an owner and anchor 1. A bend gets neither, which is how BendOf
            // tells a free bend from an end.
            if (owner) {
                node->SetOwner(owner);
                node->rattach.nAncre = 1;
            }
            node->rattach.pt = point;
            // Both directions are set here, since the chain is walked forwards from its first node
            // and backwards from the others.
            if (!nodes.isEmpty()) {
                nodes.last()->SetNext(node);
                node->SetPrevious(nodes.last());
            }
            nodes.append(node);
            if (!name.isEmpty())
                Named(node, name + QString::number(nodes.size()));
        };
        // The ends keep (0, 0) as their own point: an attached node takes its place from its
        // owner, so this value plays no part in the expected positions.
        add(from, CPoint());
        for (CPoint bend : bends)
            add(nullptr, bend);
        add(to, CPoint());
        return nodes;
    }

    CDrawTexte* Text(CDrawObj* owner, const QString& name)
    {
        auto* text = new CDrawTexte(&doc, name, owner, TEXT_BODY);
        doc.AddObject(text);
        return Named(text, name);
    }

    QStringList Order() const
    {
        QStringList order;
        // An element that was never named shows as "?", so an unexpected node in the list makes
        // the comparison fail instead of passing unseen.
        for (CDrawObj* e : doc.m_objets)
            order.append(names.value(e, QStringLiteral("?")));
        return order;
    }

    void SetOrder(const QString& order)
    {
        // Elements left out of the order are dropped from the list but not deleted, so the caller
        // must keep the full list and put it back. A name that is not known would put a null
        // pointer in the list.
        doc.m_objets.clear();
        for (const QString& name : order.split(QLatin1Char(' ')))
            doc.m_objets.append(names.key(name));
    }

    // Expects exactly one bend between two ends, the bend being free and without owner. These
    // checks do not stop the test, so a second node that is missing or of another class gives the
    // unset point, and the comparison in the caller fails too.
    static CPoint BendOf(const QList<CDrawArc*>& link)
    {
        EXPECT_EQ(link.first()->CountChain(), 3);
        CDrawObj* bend = link.first()->m_pSuivant;
        auto* arc = dynamic_cast<CDrawArc*>(bend);
        EXPECT_TRUE(arc && arc->rattach.nAncre == 0 && !arc->m_pProprietaire);
        return arc ? arc->rattach.pt : CPoint(UNSET_COORD, UNSET_COORD);
    }

    // Must stay declared before the reference below, which is bound to its document.
    TestDocument t;
    CZizarirDoc& doc = t.doc;
    QHash<CDrawObj*, QString> names;
};

TEST_F(ArrangeTest, ListOrderFollowsTheDrawingRules)
{
    PlacedElement* e = Box(QStringLiteral("E"));
    PlacedElement* a = Box(QStringLiteral("A"));
    PlacedElement* x = Box(QStringLiteral("X"));
    PlacedElement* y = Box(QStringLiteral("Y"));
    // Gives L1, owned by E, and L2, owned by A. The link K below has three nodes, K2 being its
    // bend, so a case naming K must list all three to describe the whole link.
    const auto l = Link(e, a, {}, QStringLiteral("L"));
    Link(x, y, {CPoint(5, 5)}, QStringLiteral("K"));
    Link(e, y, {}, QStringLiteral("N"));
    Text(e, QStringLiteral("tE"));
    Text(e, QStringLiteral("tE2"));
    Text(l.first(), QStringLiteral("tL"));
    auto* v1 = Named(new Vertex(&doc, DrawKind::Trait), QStringLiteral("V1"));
    auto* v2 = Named(new Vertex(&doc, DrawKind::Trait), QStringLiteral("V2"));
    auto* v3 = Named(new Vertex(&doc, DrawKind::Trait), QStringLiteral("V3"));
    for (Vertex* v : {v1, v2, v3})
        doc.AddObject(v);
    v1->SetNext(v2);
    v2->SetPrevious(v1);
    v2->SetNext(v3);
    v3->SetPrevious(v2);
    // Taken before the first SetOrder, as each case keeps only the elements it names.
    const ObjectList all = doc.m_objets;

    const struct {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"a link before both its ends goes just before the first", "L1 L2 X E A", "X L1 L2 E A"},
        {"a link after its ends goes before them, head first", "E X A L2 L1", "L1 L2 E X A"},
        {"a link with a bend stays in one piece", "K3 X K1 Y K2", "K1 K2 K3 X Y"},
        {"each link before its own first end", "E A L1 K1 L2 K3 K2 X Y", "L1 L2 E A K1 K2 K3 X Y"},
        {"links before one element in the order they were met", "N2 E L2 L1 N1 A Y", "N1 N2 L1 L2 E A Y"},
        {"a link whose ends are not in the list stays", "X L1 L2 Y", "X L1 L2 Y"},
        {"a text of the first element ends up second", "E X tE", "E tE X"},
        {"texts of one owner keep their order", "tE2 tE E X", "E tE2 tE X"},
        {"a link's text after the first node of its chain", "tL L1 L2 E A", "L1 tL L2 E A"},
        {"a line in one piece where its first vertex stands", "V2 X V1 Y V3", "X V1 V2 V3 Y"},
    };
    // In "N2 E L2 L1 N1 A Y" both links have E as their first listed end. N is met first, through
    // N2, and goes before E. L then goes just before E as well, hence after N: "N1 N2 L1 L2 E A
    // Y".
    for (const auto& c : cases) {
        SetOrder(QString::fromLatin1(c.before));
        doc.ArrangeObjects();
        EXPECT_EQ(Order().join(QLatin1Char(' ')), QString::fromLatin1(c.after)) << c.what;
        // A second pass over an arranged list must change nothing, or elements would shift each
        // time the model is arranged.
        doc.ArrangeObjects();
        EXPECT_EQ(Order().join(QLatin1Char(' ')), QString::fromLatin1(c.after)) << c.what << " (again)";
    }
    doc.m_objets = all; // the document deletes them
}

TEST_F(ArrangeTest, StraightParallelLinksGetOpposedBends)
{
    // Each expected bend is the middle of the two ends moved by 30 on one axis. For the last case
    // the middle is (200, 105), and as the link is 200 wide and 10 high it moves vertically, to 75
    // and 135. When width and height are equal, the move is sideways.
    const struct {
        const char* what;
        CPoint e, a;
        bool reversed;  // the second link runs from A to E
        CPoint first, second;
    } cases[] = {
        {"flat: moved vertically", {100, 100}, {300, 100}, false, {200, 70}, {200, 130}},
        {"steep: moved sideways", {100, 100}, {100, 300}, false, {70, 200}, {130, 200}},
        {"opposite directions are parallel too", {100, 100}, {300, 100}, true, {200, 70}, {200, 130}},
        {"a slope of one is steep", {100, 100}, {200, 200}, false, {120, 150}, {180, 150}},
        {"steep upwards: sideways too", {100, 300}, {100, 100}, false, {70, 200}, {130, 200}},
        {"flat leftwards: vertically too", {300, 100}, {100, 110}, false, {200, 75}, {200, 135}},
    };
    // A new document for each case, so that links of an earlier case cannot overlap these.
    for (const auto& c : cases) {
        TestDocument local;
        CZizarirDoc& d = local.doc;
        auto* e = AddPlacedElement(d, DrawKind::Entite, c.e);
        auto* a = AddPlacedElement(d, DrawKind::Relation, c.a);
        auto link = [&](CDrawObj* from, CDrawObj* to) {
            QList<CDrawArc*> nodes{new CDrawArc(&d), new CDrawArc(&d)};
            for (CDrawArc* n : nodes) {
                d.AddObject(n);
                n->rattach.nAncre = 1;
            }
            nodes[0]->SetOwner(from);
            nodes[1]->SetOwner(to);
            nodes[0]->SetNext(nodes[1]);
            nodes[1]->SetPrevious(nodes[0]);
            return nodes;
        };
        const auto first = link(e, a);
        const auto second = c.reversed ? link(a, e) : link(e, a);
        // Building the model may have set the flag. Once cleared, it tells only what the pass did.
        d.SetModifiedFlag(false);

        d.ArrangeObjects();
        // The link met first in the list (the newer, links go to its head) moves forward.
        EXPECT_EQ(BendOf(first), c.first) << c.what;
        EXPECT_EQ(BendOf(second), c.second) << c.what;
        EXPECT_TRUE(d.IsModified()) << c.what;

        // The bends now differ, so the links no longer overlap: the second pass must neither move
        // them further nor mark the document modified.
        d.SetModifiedFlag(false);
        d.ArrangeObjects();
        EXPECT_EQ(BendOf(first), c.first) << c.what << " (again)";
        EXPECT_EQ(BendOf(second), c.second) << c.what << " (again)";
        EXPECT_FALSE(d.IsModified()) << c.what;
    }
}

TEST_F(ArrangeTest, OverlappingBendsMoveTheFirstBendOfEachLink)
{
    PlacedElement* e = Box(QStringLiteral("E"), CPoint(100, 100));
    PlacedElement* a = Box(QStringLiteral("A"), CPoint(300, 100));
    const auto forward = Link(e, a, {CPoint(200, 150)});
    // The same path as the link above, run the other way. From (100, 100) to the bend it is 100
    // wide and 50 high, so flat, and the shared bend at 150 moves by 30 to 180 and 120.
    const auto backward = Link(a, e, {CPoint(200, 150)});

    doc.ArrangeObjects();
    // The backward link, met first, moves down, the other up: both bends lie on flat
    // pieces, whichever way each link runs.
    EXPECT_EQ(BendOf(backward), CPoint(200, 180));
    EXPECT_EQ(BendOf(forward), CPoint(200, 120));
}

TEST_F(ArrangeTest, LinksOfDifferentTypesOrWithDifferentBendsStayApart)
{
    PlacedElement* e = Box(QStringLiteral("E"), CPoint(100, 100));
    PlacedElement* a = Box(QStringLiteral("A"), CPoint(300, 100));
    const auto leg = Link(e, a);
    // Same ends and same straight path as the link above, but of another class, which is enough
    // for the two not to count as parallel.
    const auto cif = Link<CDrawArcCif>(e, a);
    const auto bent1 = Link(e, a, {CPoint(200, 150)});
    const auto bent2 = Link(e, a, {CPoint(200, 160)});
    doc.SetModifiedFlag(false);

    doc.ArrangeObjects();
    // Two nodes mean that no bend was put in.
    EXPECT_EQ(leg.first()->CountChain(), 2);
    EXPECT_EQ(cif.first()->CountChain(), 2);
    EXPECT_EQ(BendOf(bent1), CPoint(200, 150));
    EXPECT_EQ(BendOf(bent2), CPoint(200, 160));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ArrangeTest, DamagedGridStillSeparatesAndEnds)
{
    const struct {
        int grille;
        int demi;
        int step; // three times this apart from the middle
    } cases[] = {{0, 0, 5}, {-8, 0, 5}, {1, 1, 2}, {1000, 0, 50}, {1000, 1, 25}};
    // The expected steps fit a grid held between 5 and 50, then halved in whole numbers for the
    // half grid: 0 and -8 give 5, 1 gives 5 and then 2, 1000 gives 50 or 25.
    for (const auto& c : cases) {
        TestDocument local;
        CZizarirDoc& d = local.doc;
        d.m_nGrille = c.grille;
        d.m_bDemiGrille = c.demi;
        d.m_bMagnetisme = 1;
        auto* e = AddPlacedElement(d, DrawKind::Entite, CPoint(100, 100));
        // The middle of the links is (400, 100). Both coordinates are multiples of every step in
        // the table, so snapping leaves it there and only the separation shows.
        auto* a = AddPlacedElement(d, DrawKind::Relation, CPoint(700, 100));
        QList<QList<CDrawArc*>> links;
        for (int i = 0; i < 3; ++i) {
            QList<CDrawArc*> nodes{new CDrawArc(&d), new CDrawArc(&d)};
            for (CDrawArc* n : nodes) {
                d.AddObject(n);
                n->rattach.nAncre = 1;
            }
            nodes[0]->SetOwner(e);
            nodes[1]->SetOwner(a);
            nodes[0]->SetNext(nodes[1]);
            nodes[1]->SetPrevious(nodes[0]);
            links.append(nodes);
        }

        d.ArrangeObjects();
        // Three links on one line: the newest moves forward, the two others back; then the
        // middle one comes back to the line and the oldest moves further back.
        const int s = 3 * c.step;
        // With a step of 5, s is 15 and the bends end at 115, 100 and 70. With 50, the oldest ends
        // at -200: the pass does not hold bends to positive coordinates.
        EXPECT_EQ(BendOf(links[2]), CPoint(400, 100 + s)) << c.grille << " " << c.demi;
        EXPECT_EQ(BendOf(links[1]), CPoint(400, 100)) << c.grille << " " << c.demi;
        EXPECT_EQ(BendOf(links[0]), CPoint(400, 100 - 2 * s)) << c.grille << " " << c.demi;
    }
}

TEST_F(ArrangeTest, SeparationSnapsTheMovedBend)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    // The ends are off the grid on purpose. Without snapping, the newer link would bend at (203,
    // 128) instead of (200, 130).
    PlacedElement* e = Box(QStringLiteral("E"), CPoint(100, 96));
    PlacedElement* a = Box(QStringLiteral("A"), CPoint(307, 100));
    const auto first = Link(e, a);
    const auto second = Link(e, a);

    doc.ArrangeObjects();
    // The middle (203, 98) goes to (200, 100), then three steps away.
    EXPECT_EQ(BendOf(second), CPoint(200, 130));
    EXPECT_EQ(BendOf(first), CPoint(200, 70));
}

TEST_F(ArrangeTest, LinksThatCannotMoveApartStillEndThePass)
{
    // Bends attached to an element (a damaged chain) take their point from it: moving
    // their anchors changes nothing, the links keep overlapping, and the pass ends anyway.
    PlacedElement* e = Box(QStringLiteral("E"), CPoint(100, 100));
    PlacedElement* a = Box(QStringLiteral("A"), CPoint(300, 100));
    PlacedElement* m = Box(QStringLiteral("M"), CPoint(200, 200));
    QList<QList<CDrawArc*>> links;
    for (int i = 0; i < 3; ++i) {
        links.append(Link(e, a, {CPoint(0, 0)}));
        // Attached after the link is built, because Link makes free bends only. All three bends
        // then stand at the centre of M.
        links.last()[1]->SetOwner(m);
        links.last()[1]->rattach.nAncre = 1;
    }
    // The pass must not add or drop nodes while it fails to separate the links.
    const qsizetype count = doc.m_objets.size();

    doc.ArrangeObjects();
    EXPECT_EQ(doc.m_objets.size(), count);
    for (const auto& link : links) {
        EXPECT_EQ(link.first()->CountChain(), 3);
        EXPECT_EQ(link[1]->GetLinkPoint(nullptr), CPoint(200, 200));
    }
}

} // namespace
