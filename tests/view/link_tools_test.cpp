// The link, line, arrow and break tools driven by the mouse on an offscreen view: the
// links and polylines they make, their names, their bend points, one undo step each.
#include <gtest/gtest.h>

#include <QTest>

#include "app/action_table.h"
#include "support/run_command.h"
#include "mcd/draw_cif.h"
#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "platform/archive.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "shapes/draw_fleche.h"
#include "shapes/draw_trait.h"
#include "mcd/link_creation.h"
#include "support/pump_events.h"
#include "view/link_tools.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

// Sends mouse events to the viewport at document points, then checks the element list each gesture
// leaves. The fixture brings the document to one undo state, its helpers turn logical points into
// clicks and drags, and the result is read back through titles, kinds and the m_pPrecedent and
// m_pSuivant pointers that join the nodes of a chain. Undo steps are recorded once events run, so
// a test reads the stack size, makes the gesture, then pumps events before it counts. An undo
// replaces the elements, so pointers taken before one have to be looked up again.
QString Title(CDrawObj* e) { return e && e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('\n')) : QString(); }

} // namespace

// The tests aim at the base fixture's elements by fixed points: (120, 100) is on client, (480,
// 100) on order and (300, 250) on passes. Moving one of them in the base fixture changes what the
// gestures here hit.
class LinkToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view->OnActivateView(true);
        // Two commits and one undo leave exactly one state on the undo stack, which the assertion
        // below checks and LinkBetweenTwoEntitiesGoesThroughANewAssociation relies on when it
        // passes 1 as the count before its drag.
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.UndoRedo(true);
        // The undo above has replaced the elements, so the pointers set by the base class no
        // longer stand for what is in the list.
        Refind();
        ASSERT_EQ(doc.m_undoStack.size(), 1);
    }
    void TearDown() override
    {
        ViewTest::TearDown();
    }

    // The elements again after an undo replaced them.
    void Refind()
    {
        client = Find<CDrawEntite>(QStringLiteral("Client"));
        order = Find<CDrawEntite>(QStringLiteral("Commande"));
        passes = Find<CDrawRelation>(QStringLiteral("Passer"));
    }

    // Returns the first element in list order that casts to T and has exactly this title, or null.
    // Derived types match too: asking for a CDrawArc also finds "A_F 4", whose kind is ArcCif.
    template<class T>
    T* Find(const QString& title)
    {
        for (CDrawObj* e : doc.m_objets)
            if (auto* t = dynamic_cast<T*>(e); t && Title(t) == title)
                return t;
        return nullptr;
    }

    // Heads of the chains of links, lines and arrows, in list order.
    QList<CDrawObj*> Heads(int kindMask)
    {
        // A node with no predecessor starts a chain, so a link of four nodes counts once. Elements
        // that are not chained count as their own head, which lets the same method count entities.
        QList<CDrawObj*> heads;
        for (CDrawObj* e : doc.m_objets)
            if ((e->m_nKind & kindMask) && !e->m_pPrecedent)
                heads.append(e);
        return heads;
    }
    static QList<CDrawObj*> Chain(CDrawObj* head)
    {
        QList<CDrawObj*> nodes;
        // The limit of 100 nodes ends the walk if a faulty chain loops back on itself, so the test
        // fails on a size instead of hanging. A null head gives an empty list.
        for (CDrawObj* n = head; n && nodes.size() < 100; n = n->m_pSuivant)
            nodes.append(n);
        return nodes;
    }
    std::vector<CPoint> Points(CDrawObj* head)
    {
        std::vector<CPoint> points;
        for (CDrawObj* n : Chain(head))
            points.push_back(n->GetLinkPoint(view));
        return points;
    }

    QPoint Client(CPoint logical) const
    {
        // Mouse events carry viewport pixels while the tests think in document units, so each
        // point goes through the view's current mapping at the moment it is sent.
        const CPoint p = view->LPtoDP(logical);
        return QPoint(p.x, p.y);
    }
    void Press(CPoint lp, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(view->viewport(), b, {}, Client(lp)); }
    void MoveTo(CPoint lp) { QTest::mouseMove(view->viewport(), Client(lp)); }
    void Release(CPoint lp, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(view->viewport(), b, {}, Client(lp));
    }
    void Click(CPoint lp)
    {
        Press(lp);
        Release(lp);
    }
    // As the window system delivers a double click: a click, a press, the double click,
    // a release.
    void DoubleClick(CPoint lp)
    {
        // The view gets two presses at the same place before the double click itself. The line
        // test expects its last point once in the chain, so this also checks that the repeats add
        // no nodes.
        Click(lp);
        Press(lp);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(Client(lp)), view->viewport()->mapToGlobal(QPointF(Client(lp))),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &dbl);
        Release(lp);
    }
    // A drag of the link tool from one point to another.
    void DrawLink(CPoint from, CPoint to)
    {
        // The two ends must lie at least 10 units apart vertically. A release nearer than that
        // counts as a click and leaves the gesture open, however far it went sideways.
        doc.SetToolKind(DrawType::Arc, false);
        Press(from);
        MoveTo(to);
        Release(to);
    }
    // Waits for the notification of the last gesture: one more undo state.
    void ExpectOneUndoStep(qsizetype before)
    {
        // A failed assertion here leaves only this helper, not the calling test. The condition
        // wants exactly one more state, and the events processed after it give a second, unwanted
        // step the chance to show up in the final check.
        ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == before + 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.m_undoStack.size(), before + 1);
    }
};

TEST_F(LinkToolTest, LinksDrawnInARowShareOneCounterAndEachIsOneUndoStep)
{
    // A CIF takes a link to an association of three legs or more: two legs ("Lien 1",
    // "Lien 2") come from here, the third from the tool.
    CDrawEntite* product = AddEntity(CRect(400, 300, 560, 390), QStringLiteral("Produit"), QStringLiteral("id_produit"));
    // These two legs use up numbers 1 and 2 of the counter, so the first link drawn by mouse
    // becomes "Lien 3". That link must come before the CIF's, since it is the third leg that makes
    // passes accept one.
    for (CDrawEntite* e : {order, product})
        ASSERT_NE(CreateLink(doc, view, e, e->GetLinkPoint(view), passes, passes->GetLinkPoint(view), {}), nullptr);
    CDrawCif* cif = AddNewCif(doc, view, CPoint(120, 330));
    CDrawRelation* delivers = AddNewRelation(doc, view, CPoint(300, 100));
    for (CDrawObj* e : doc.m_objets)
        e->InvalidateCaches();
    // Puts the elements added by code into a state of their own, so that the undo at the end takes
    // back a drag and leaves the product, the CIF and "Asso 1" in place.
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const qsizetype steps = doc.m_undoStack.size();

    DrawLink(CPoint(120, 100), CPoint(300, 250)); // entity to association
    ExpectOneUndoStep(steps);
    DrawLink(CPoint(120, 330), CPoint(300, 250)); // CIF to association
    ExpectOneUndoStep(steps + 1);
    DrawLink(CPoint(120, 80), delivers->GetCentre(view));
    ExpectOneUndoStep(steps + 2);

    ASSERT_EQ(Heads(DrawKind::MaskLinks).size(), 5);
    struct Expected {
        QString name;
        int kind;
        CDrawObj* from;
        CDrawObj* to;
    } const expected[] = {
        {QStringLiteral("Lien 3"), DrawKind::Arc, client, passes},
        {QStringLiteral("A_F 4"), DrawKind::ArcCif, cif, passes},
        {QStringLiteral("Lien 5"), DrawKind::Arc, client, delivers},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        // The title may sit on more than one node. The size check below settles that the head was
        // found, since a walk begun at the tail would give one node, not two.
        CDrawArc* head = Find<CDrawArc>(e.name);
        ASSERT_NE(head, nullptr);
        const QList<CDrawObj*> nodes = Chain(head);
        ASSERT_EQ(nodes.size(), 2);
        EXPECT_EQ(nodes.front()->m_nKind, e.kind);
        EXPECT_EQ(nodes.front()->m_pProprietaire, e.from);
        EXPECT_EQ(nodes.back()->m_pProprietaire, e.to);
    }
    // The last link ends selected by its tail.
    EXPECT_TRUE(view->m_lstSelection.contains(Chain(Find<CDrawArc>(QStringLiteral("Lien 5"))).back()));

    // One undo takes back the last link only.
    doc.UndoRedo(true);
    // Names are compared rather than pointers because the undo has replaced the elements. Sorting
    // frees the check from list order and puts "A_F 4" ahead of the "Lien" names.
    QStringList names;
    for (CDrawObj* head : Heads(DrawKind::MaskLinks))
        names.append(Title(head));
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("A_F 4"), QStringLiteral("Lien 1"), QStringLiteral("Lien 2"),
                                  QStringLiteral("Lien 3")}));
    EXPECT_NE(Find<CDrawRelation>(QStringLiteral("Asso 1")), nullptr);
}

TEST_F(LinkToolTest, ShortDragKeepsTheGestureOpenAndClicksElsewhereBendTheLink)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    CDrawRelation* other = AddNewRelation(doc, view, CPoint(480, 330));
    doc.SetToolKind(DrawType::Arc, false);
    // The release is 180 units across but only 4 down, so it counts as a click. It adds no bend
    // either: the finished chain has four nodes, the two ends and the two bends clicked
    // afterwards.
    Press(CPoint(300, 250));
    Release(CPoint(480, 254)); // under 10 units vertically: a click, nothing yet
    EXPECT_TRUE(Heads(DrawKind::MaskLinks).isEmpty());
    Click(CPoint(123, 331));   // empty space: a bend, on the grid
    Click(other->GetCentre(view)); // an association does not end a link from an association
    EXPECT_TRUE(Heads(DrawKind::MaskLinks).isEmpty());
    Click(CPoint(480, 100));   // the entity ends it

    const QList<CDrawObj*> links = Heads(DrawKind::MaskLinks);
    ASSERT_EQ(links.size(), 1);
    const QList<CDrawObj*> nodes = Chain(links.front());
    ASSERT_EQ(nodes.size(), 4);
    EXPECT_EQ(nodes[0]->m_pProprietaire, passes);
    EXPECT_EQ(nodes[1]->m_pProprietaire, nullptr);
    // With a grid of 10, the click at (123, 331) goes to the nearest grid point, (120, 330).
    EXPECT_EQ(nodes[1]->GetLinkPoint(view), CPoint(120, 330));
    EXPECT_EQ(nodes[2]->m_pProprietaire, nullptr);
    // The click on the refused association is not lost: it becomes a bend at that association's
    // centre, snapped like the other one, with no owner.
    EXPECT_EQ(nodes[2]->GetLinkPoint(view), SnapToolPoint(doc, other->GetCentre(view)));
    EXPECT_EQ(nodes[3]->m_pProprietaire, order);

    // A right click cancels an open gesture: nothing is made.
    Press(CPoint(120, 100));
    Release(CPoint(125, 100));
    Click(CPoint(200, 380));
    Press(CPoint(200, 380), Qt::RightButton);
    Release(CPoint(200, 380), Qt::RightButton);
    EXPECT_FALSE(view->HasCapture());
    // This click lands on passes, where a link still open from client would end. The count staying
    // at 1 shows the gesture was dropped.
    Click(CPoint(300, 250));
    EXPECT_EQ(Heads(DrawKind::MaskLinks).size(), 1);
}

TEST_F(LinkToolTest, ChoosingAToolWhileALinkIsOpenCancelsIt)
{
    const struct {
        int kind;
        int command;
        bool madeByClick; // a click of the tool chosen makes an entity
    } cases[] = {{DrawType::Arc, cmd::ID_DRAW_ENTITE, true},
                 {DrawType::Trait, cmd::ID_DRAW_SELECT, false},
                 {DrawType::Fleche, cmd::ID_DRAW_ARC, false}};
    for (const auto& c : cases) {
        doc.SetToolKind(c.kind, false);
        // Taken in each round, because the entity made in the first case stays in the picture for
        // the next ones. The same image must come back after the cancel, with no trace of the
        // rubber band.
        const QImage before = Grab(view);
        const qsizetype entities = Heads(DrawKind::Entite).size();
        Press(CPoint(120, 100));
        Release(CPoint(125, 100));
        Click(CPoint(200, 380)); // a bend point: the gesture waits for more
        ASSERT_TRUE(view->HasCapture()) << c.kind;
        ASSERT_NE(Grab(view), before) << c.kind; // the rubber band

        EXPECT_TRUE(RunViewCommand(view, c.command));
        QCoreApplication::processEvents();
        EXPECT_FALSE(view->HasCapture()) << c.kind;
        EXPECT_EQ(Grab(view), before) << c.kind;
        // Would add a point to a gesture still open. With the entity tool it makes an entity,
        // while the selection and link tools make nothing in this empty place.
        Click(CPoint(300, 400));
        EXPECT_TRUE(Heads(DrawKind::MaskLinks | DrawKind::Trait | DrawKind::Fleche).isEmpty()) << c.kind;
        EXPECT_EQ(Heads(DrawKind::Entite).size(), entities + (c.madeByClick ? 1 : 0)) << c.kind;
    }
}

TEST_F(LinkToolTest, PressWithNothingToLinkStartsNothing)
{
    // Leaves client, order and passes pointing at deleted elements, so this test must not use
    // them. The release is 200 units lower, far enough for a real drag, and still makes nothing.
    doc.DeleteAllObjects();
    doc.SetToolKind(DrawType::Arc, false);
    Press(CPoint(100, 100));
    EXPECT_FALSE(view->HasCapture());
    Release(CPoint(300, 300));
    EXPECT_TRUE(doc.m_objets.isEmpty());
}

TEST_F(LinkToolTest, LinkBetweenTwoEntitiesGoesThroughANewAssociation)
{
    DrawLink(CPoint(120, 100), CPoint(480, 130));
    ExpectOneUndoStep(1);

    auto* inserted = Find<CDrawRelation>(QStringLiteral("Asso 1"));
    ASSERT_NE(inserted, nullptr);
    // Halfway between the first entity's anchor and the release.
    const CPoint start = client->GetLinkPoint(view);
    // The start is the entity's anchor and not the point pressed. With an anchor at (120, 100),
    // for example, the middle would be (300, 115) before snapping. The checks below allow 2 units
    // of difference.
    const CPoint middle = SnapToolPoint(doc, CPoint((start.x + 480) / 2, (start.y + 130) / 2));
    EXPECT_NEAR(inserted->GetCentre(view).x, middle.x, 2);
    EXPECT_NEAR(inserted->GetCentre(view).y, middle.y, 2);

    const QList<CDrawObj*> links = Heads(DrawKind::MaskLinks);
    ASSERT_EQ(links.size(), 2);
    CDrawArc* first = Find<CDrawArc>(QStringLiteral("Lien 1"));
    CDrawArc* second = Find<CDrawArc>(QStringLiteral("Lien 2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The entity under the release gets the first link and the entity where the drag began gets
    // the second, so the numbers run against the direction of the drag.
    EXPECT_EQ(first->GetEntite(), order);
    EXPECT_EQ(first->GetRelation(), inserted);
    EXPECT_EQ(second->GetEntite(), client);
    EXPECT_EQ(second->GetRelation(), inserted);

    // The whole gesture is one step.
    doc.UndoRedo(true);
    Refind();
    EXPECT_EQ(Find<CDrawRelation>(QStringLiteral("Asso 1")), nullptr);
    EXPECT_TRUE(Heads(DrawKind::MaskLinks).isEmpty());
}

TEST_F(LinkToolTest, LineAndArrowToolsEndAtADoubleClick)
{
    // The arrow's points reach down to y = 500 (380 + 120), so the window has to be large enough
    // for the clicks and for the pixel read back.
    view->resize(800, 600);
    QCoreApplication::processEvents();
    struct Case {
        int tool;
        int kind;
        QString name;
        // Moves the arrow 120 units below the line, so that the pixel tested at (340, 440) is
        // still light after the line has been drawn through (340, 320).
        int dy;
    } const cases[] = {
        {DrawType::Trait, DrawKind::Trait, QStringLiteral("Trait 1"), 0},
        {DrawType::Fleche, DrawKind::Fleche, QStringLiteral("Flèche 1"), 120},
    };
    qsizetype steps = doc.m_undoStack.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CPoint p1(40, 200 + c.dy), p2(140, 280 + c.dy), p3(240, 320 + c.dy), p4(440, 320 + c.dy),
            p5(600, 380 + c.dy);
        const CPoint middle(340, 320 + c.dy); // of the second piece
        EXPECT_GT(qGray(At(Grab(view), view, middle)), 200);
        const QList<CDrawObj*> before = Heads(c.kind);
        doc.SetToolKind(c.tool, false);
        Press(p1);
        Release(p2); // the first release adds no point
        Click(p3);
        Click(p4);
        EXPECT_EQ(Heads(c.kind), before);
        DoubleClick(p5);

        QList<CDrawObj*> made = Heads(c.kind);
        for (CDrawObj* h : before)
            made.removeOne(h);
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(Title(made.front()), c.name);
        // p2, where the first release fell, is missing, and p5 appears once in spite of the
        // several presses of the double click.
        EXPECT_EQ(Points(made.front()), (std::vector<CPoint>{p1, p3, p4, p5}));
        for (CDrawObj* n : Chain(made.front()))
            EXPECT_EQ(n->m_nKind, c.kind);
        EXPECT_FALSE(view->HasCapture());
        ExpectOneUndoStep(steps);
        ++steps;
        EXPECT_LT(qGray(At(Grab(view, QStringLiteral("polyline_%1").arg(c.kind, 0, 16)), view, middle)), 128);
    }
}

TEST_F(LinkToolTest, BreakToolPutsANodeOnTheGridUnderTheRelease)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    CDrawTrait* line = CreatePolyline(doc, view, DrawKind::Fleche, {{23, 200}, {23, 300}});
    ASSERT_NE(line, nullptr);
    CDrawArc* link = CreateLink(doc, view, client, client->GetLinkPoint(view), passes, passes->GetLinkPoint(view), {});
    ASSERT_NE(link, nullptr);
    const CPoint a = client->GetLinkPoint(view), b = passes->GetLinkPoint(view);
    // A third of the way along, clear of both ends, so the break falls inside the link and not on
    // an existing node.
    const CPoint onLink(a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);

    struct Case {
        CDrawObj* head;
        CPoint at;
        CPoint node;
        int kind;
    } const cases[] = {
        {line, CPoint(23, 247), CPoint(20, 250), DrawKind::Fleche},
        {link, onLink, SnapToolPoint(doc, onLink), DrawKind::Arc},
    };
    qsizetype steps = doc.m_undoStack.size();
    for (const Case& c : cases) {
        doc.SetToolKind(TOOL_CASSER_ARC, false);
        Click(c.at);
        const QList<CDrawObj*> nodes = Chain(c.head);
        // Both chains start with two nodes. The new one goes between them, takes the kind of its
        // chain and becomes the first element selected.
        ASSERT_EQ(nodes.size(), 3);
        EXPECT_EQ(nodes[1]->m_nKind, c.kind);
        EXPECT_EQ(nodes[1]->GetLinkPoint(view), c.node);
        EXPECT_EQ(view->m_lstSelection.value(0), nodes[1]);
        ExpectOneUndoStep(steps);
        ++steps;
    }
    // Far from everything nothing breaks and nothing is recorded.
    doc.SetToolKind(TOOL_CASSER_ARC, false);
    Click(CPoint(600, 380));
    // There is no step to wait for here, so events are run twice to let a wrongly recorded one
    // arrive before the count.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.m_undoStack.size(), steps);
}
