// Mouse tools on an offscreen view: the entity tool, the select tool's click, Ctrl-click,
// rubber band and grid moves, the return to the select tool and the right-click toggle.
#include <gtest/gtest.h>

#include <QTest>

#include "model/draw_kinds.h"
#include "platform/archive.h"
#include "support/pump_events.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

QString Title(CDrawObj* e) { return e && e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('\n')) : QString(); }

} // namespace

class ToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PreviousToolKind = TOOL_SELECT;
        view->OnActivateView(true);
        // The opened state, as the undo snapshots hold it, so that saved bytes compare.
        doc.Checkpoint(false, true);
        doc.Checkpoint(false, true);
        doc.UndoRedo(true);
        client = Find<CDrawEntite>(QStringLiteral("Client"));
        order = Find<CDrawEntite>(QStringLiteral("Commande"));
        passes = Find<CDrawRelation>(QStringLiteral("Passer"));
        ASSERT_EQ(doc.m_undoStack.size(), 1);
    }

    template<class T>
    T* Find(const QString& title)
    {
        for (CDrawObj* e : doc.m_objets)
            if (auto* t = dynamic_cast<T*>(e); t && Title(t) == title)
                return t;
        return nullptr;
    }

    QPoint Client(CPoint logical) const
    {
        const CPoint p = view->LPtoDP(logical);
        return QPoint(p.x, p.y);
    }
    void Press(CPoint lp, Qt::KeyboardModifiers keys = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(view->viewport(), b, keys, Client(lp));
    }
    void MoveTo(CPoint lp) { QTest::mouseMove(view->viewport(), Client(lp)); }
    void Release(CPoint lp, Qt::KeyboardModifiers keys = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(view->viewport(), b, keys, Client(lp));
    }
    void Click(CPoint lp, Qt::KeyboardModifiers keys = {})
    {
        Press(lp, keys);
        Release(lp, keys);
    }
    QList<CDrawObj*> Selection() const { return view->m_lstSelection; }
};

TEST_F(ToolTest, EntityToolClickCreatesASelectedEntityInOneUndoStep)
{
    const QByteArray before = SaveModel(doc);
    const auto steps = doc.m_undoStack.size();
    doc.SetToolKind(DrawType::Entite, false);

    Click(CPoint(300, 400));

    CDrawObj* created = Selection().value(0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Title(created), QStringLiteral("Entité 1"));
    EXPECT_EQ(Selection(), QList<CDrawObj*>{created});
    EXPECT_EQ(created->GetRect(view).TopLeft(), CPoint(300, 400));
    EXPECT_EQ(CurrentToolKind, TOOL_SELECT); // "Automatique" returns to selection

    // The panes regenerate once the notification arrives: one new undo state.
    ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == steps + 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.m_undoStack.size(), steps + 1);
    doc.UndoRedo(true);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
}

TEST_F(ToolTest, EntityToolDragSizesTheNewEntity)
{
    doc.SetToolKind(DrawType::Entite, false);
    Click(CPoint(300, 400));
    const CRect clicked = Selection().value(0)->GetRect(view);

    doc.SetToolKind(DrawType::Entite, false);
    Press(CPoint(600, 400));
    MoveTo(CPoint(700, 460));
    MoveTo(CPoint(900, 640));
    Release(CPoint(900, 640));
    CDrawObj* dragged = Selection().value(0);
    EXPECT_EQ(Title(dragged), QStringLiteral("Entité 2"));
    const CRect r = dragged->GetRect(view);
    EXPECT_EQ(r.TopLeft(), CPoint(600, 400));
    EXPECT_GT(r.Width(), clicked.Width() + 100);
    EXPECT_GT(r.Height(), clicked.Height() + 100);
    EXPECT_NEAR(r.right, 900, 10);
    EXPECT_NEAR(r.bottom, 640, 10);
}

TEST_F(ToolTest, ReturnToSelectFollowsTheSettingAndRightClickToggles)
{
    doc.m_settings.RetourOutilSelection = 2; // "Clic droit": the tool stays
    doc.SetToolKind(DrawType::Entite, false);
    Click(CPoint(300, 400));
    EXPECT_EQ(CurrentToolKind, DrawType::Entite);
    Click(CPoint(450, 300));
    EXPECT_EQ(Title(Selection().value(0)), QStringLiteral("Entité 2"));

    // A right click without a drag goes to selection and back.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, Client(CPoint(600, 380)));
    EXPECT_EQ(CurrentToolKind, TOOL_SELECT);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, Client(CPoint(600, 380)));
    EXPECT_EQ(CurrentToolKind, DrawType::Entite);

    // A right drag of two pixels or more does not toggle.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(300, 300));
    QTest::mouseMove(view->viewport(), QPoint(302, 300));
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, QPoint(302, 300));
    EXPECT_EQ(CurrentToolKind, DrawType::Entite);
}

TEST_F(ToolTest, ClickCtrlClickAndRubberBandSelect)
{
    Click(CPoint(100, 100));
    EXPECT_EQ(Selection(), QList<CDrawObj*>{client});
    Click(CPoint(480, 100), Qt::ControlModifier);
    EXPECT_EQ(Selection(), (QList<CDrawObj*>{client, order}));
    Click(CPoint(480, 100)); // already selected: the selection stays for a move
    EXPECT_EQ(Selection(), (QList<CDrawObj*>{client, order}));
    Click(CPoint(100, 330)); // empty space clears
    EXPECT_TRUE(Selection().isEmpty());

    // A band around the first entity only; with Ctrl a second band adds the other.
    Press(CPoint(20, 20));
    MoveTo(CPoint(120, 100));
    MoveTo(CPoint(250, 200));
    Release(CPoint(250, 200));
    EXPECT_EQ(Selection(), QList<CDrawObj*>{client});
    Press(CPoint(380, 20), Qt::ControlModifier);
    MoveTo(CPoint(600, 200));
    Release(CPoint(600, 200), Qt::ControlModifier);
    EXPECT_TRUE(Selection().contains(client));
    EXPECT_TRUE(Selection().contains(order));
    EXPECT_FALSE(Selection().contains(passes));
    EXPECT_EQ(doc.m_undoStack.size(), 1); // selecting changes nothing
}

TEST_F(ToolTest, GridMovesKeepTheirRemainderAndUndoRestoresTheModel)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    const QByteArray before = SaveModel(doc);
    const CRect start = client->GetRect(view);

    Press(CPoint(100, 100));
    MoveTo(CPoint(104, 100));
    EXPECT_EQ(client->GetRect(view), start);
    MoveTo(CPoint(108, 100));
    EXPECT_EQ(client->GetRect(view), start);
    MoveTo(CPoint(112, 100));
    EXPECT_EQ(client->GetRect(view).TopLeft(), CPoint(start.left + 10, start.top));
    EXPECT_EQ(SelectTool().sizeSnapRest, CSize(2, 0));
    Release(CPoint(112, 100));

    ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == 2; }));
    doc.UndoRedo(true);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
}

TEST_F(ToolTest, ReleasingAMoveWhereItStartedChangesNothing)
{
    Press(CPoint(100, 100));
    MoveTo(CPoint(130, 100));
    MoveTo(CPoint(100, 100));
    Release(CPoint(100, 100));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.m_undoStack.size(), 1);
}

