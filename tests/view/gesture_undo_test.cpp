// A command that replaces the model while a mouse gesture is under way (undo, redo, a
// reload, the elements deleted as a model closes) ends the gesture: the moves and the release
// that follow reach no element of the old model, and the model is one the user saw.
#include <gtest/gtest.h>

#include <QTest>

#include "app/action_table.h"
#include "support/run_command.h"
#include "model/draw_kinds.h"
#include "platform/archive.h"
#include "support/pump_events.h"
#include "view/view_tools.h"
#include "view_fixture.h"

namespace {

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// What replaces the model in the middle of the gesture.
enum class Replace { Undo, Redo, Reload, DeleteAll };

} // namespace

class GestureUndoTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view->OnActivateView(true);
        doc.m_bMagnetisme = 0;
        // The opened state, as the undo snapshots hold it, so that saved bytes compare.
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.UndoRedo(true);
        original = SaveModel(doc);
        // One move of an entity, so that undo has a step.
        Drag(CPoint(100, 60), CPoint(130, 80));
        ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == 2; }));
        moved = SaveModel(doc);
        ASSERT_NE(moved, original);
    }

    QPoint Client(CPoint logical) const
    {
        const CPoint p = view->LPtoDP(logical);
        return QPoint(p.x, p.y);
    }
    void Drag(CPoint from, CPoint to)
    {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Client(from));
        QTest::mouseMove(view->viewport(), Client(to));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Client(to));
    }

    // Presses at `from`, moves, lets `replace` happen, moves again and releases; the model
    // afterwards must be one of `expected`.
    void Interrupt(CPoint from, CPoint to, Replace replace, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(view->viewport(), Qt::LeftButton, keys, Client(from));
        QTest::mouseMove(view->viewport(), Client(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        switch (replace) {
        case Replace::Undo: RunViewCommand(view, cmd::ID_EDIT_ANNULER_ZIZARIR); break;
        case Replace::Redo: RunViewCommand(view, cmd::ID_EDIT_RETABLIR_ZIZARIR); break;
        case Replace::Reload: ASSERT_TRUE(doc.LoadModel(original, QStringLiteral("modele.duz"))); break;
        case Replace::DeleteAll: doc.DeleteAllObjects(); break;
        }
        QTest::mouseMove(view->viewport(), Client(to));
        QTest::mouseMove(view->viewport(), Client(CPoint(to.x + 7, to.y + 5)));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, keys, Client(to));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(view->HasCapture());
        EXPECT_EQ(view->Tools().gesture.element, nullptr);
        EXPECT_EQ(view->m_pRubrique, nullptr);
        // The window still paints what is left.
        view->viewport()->grab();
    }

    // A point of a resize handle of the selected `element` near `corner`.
    CPoint HandleNear(CDrawObj* element, CPoint corner) const
    {
        for (int d = 0; d <= 8; ++d)
            for (const CPoint p : {CPoint(corner.x - d, corner.y - d), CPoint(corner.x + d, corner.y + d),
                                   CPoint(corner.x - d, corner.y), CPoint(corner.x, corner.y - d)})
                if (element->HitTest(p, view, true) > 0)
                    return p;
        return corner;
    }

    CDrawObj* FindTitled(const QString& title) const { return ::FindTitled(doc, title); }

    QByteArray original;
    QByteArray moved;
};

namespace {

struct GestureCase {
    const char* name;
    int tool;
    bool resize;    // press on the bottom-right handle of the selected entity
    bool attribute; // press on the identifier row
    CPoint from;
    CPoint to;
    bool redo;      // Ctrl+Y instead of Ctrl+Z
};

const GestureCase kGestureCases[] = {
    {"resize_handle", TOOL_SELECT, true, false, {}, CPoint(320, 300), false},
    {"move", TOOL_SELECT, false, false, CPoint(120, 90), CPoint(260, 300), false},
    {"attribute_drag", TOOL_SELECT, false, true, {}, CPoint(470, 120), false},
    {"rubber_band", TOOL_SELECT, false, false, CPoint(20, 300), CPoint(600, 400), false},
    {"link_being_drawn", DrawType::Arc, false, false, CPoint(120, 100), CPoint(480, 100), false},
    {"entity_being_created", DrawType::Entite, false, false, CPoint(300, 330), CPoint(420, 400), false},
    {"resize_handle_redo", TOOL_SELECT, true, false, {}, CPoint(320, 300), true},
    {"move_redo", TOOL_SELECT, false, false, CPoint(120, 90), CPoint(260, 300), true},
    {"attribute_drag_redo", TOOL_SELECT, false, true, {}, CPoint(470, 120), true},
    {"link_being_drawn_redo", DrawType::Arc, false, false, CPoint(120, 100), CPoint(480, 100), true},
};

} // namespace

class GestureCaseTest : public GestureUndoTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureCaseTest, UndoOrRedoDuringTheGestureEndsIt)
{
    const GestureCase& c = GetParam();
    if (c.redo) {
        // Back to the model before the move, the move waiting on the redo stack.
        doc.UndoRedo(true);
        ASSERT_TRUE(doc.CanRedo());
    }
    view->m_bAfficherRubrique = 1;
    view->RecalcObjects();
    CDrawObj* entity = FindTitled(QStringLiteral("Client"));
    ASSERT_NE(entity, nullptr);
    CPoint from = c.from;
    if (c.resize) {
        view->Select(entity, false);
        from = HandleNear(entity, entity->GetRect(view).BottomRight());
        ASSERT_GT(entity->HitTest(from, view, true), 0);
    } else if (c.attribute) {
        const CRect body = entity->m_pCorps->GetRect(view);
        from = CPoint(body.left + 8, body.top + 4);
    }
    doc.SetToolKind(c.tool, false);
    Interrupt(from, c.to, c.redo ? Replace::Redo : Replace::Undo);
    const QByteArray after = SaveModel(doc);
    EXPECT_TRUE(after == original || after == moved) << "the model is neither state the user saw";
    // The window goes on working: a move of the other entity is one more undo step.
    doc.SetToolKind(TOOL_SELECT, false);
    view->Select(nullptr, false);
    const auto steps = doc.m_undoStack.size();
    CDrawObj* other = FindTitled(QStringLiteral("Commande"));
    ASSERT_NE(other, nullptr);
    const CRect r = other->GetRect(view);
    Drag(CPoint(r.CenterPoint().x, r.top + 6), CPoint(r.CenterPoint().x + 20, r.top + 26));
    ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == steps + 1; }));
    doc.UndoRedo(true);
    EXPECT_EQ(SaveModel(doc), after);
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureCaseTest, ::testing::ValuesIn(kGestureCases),
                         [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST_F(GestureUndoTest, ScrollThumbDragEndsWithItsModel)
{
    // An entity too short for its attributes shows a scroll bar beside them.
    const auto heightSetting = doc.m_settings.HauteurTouteRubriqueEntite;
    doc.m_settings.HauteurTouteRubriqueEntite = 0;
    CDrawObj* entity = FindTitled(QStringLiteral("Client"));
    for (int i = 0; i < 40; ++i) {
        auto* a = new CUnParametre;
        a->strNom = QStringLiteral("attribut_%1").arg(i);
        entity->m_pCorps->lstParametres.append(a);
    }
    view->m_bAfficherRubrique = 1;
    view->RecalcObjects();
    view->Select(entity, false);
    CPoint thumb(-1, -1);
    const CRect r = entity->GetRect(view);
    for (int y = r.top; y < r.bottom && thumb.x < 0; y += 2)
        for (int x = r.right; x > r.left && thumb.x < 0; x -= 1)
            if (entity->HitTestScrollBar(CPoint(x, y), view))
                thumb = CPoint(x, y);
    ASSERT_GE(thumb.x, 0) << "no scroll bar on the clipped attribute list";
    const QByteArray before = SaveModel(doc);
    Interrupt(thumb, CPoint(thumb.x, thumb.y + 60), Replace::Undo);
    EXPECT_EQ(view->Tools().gesture.scrollText, nullptr);
    // The setting is no part of the undo states: put back for the comparison.
    doc.m_settings.HauteurTouteRubriqueEntite = heightSetting;
    const QByteArray after = SaveModel(doc);
    EXPECT_TRUE(after == original || after == moved || after == before);
}

TEST_F(GestureUndoTest, AReloadOrTheModelClosingEndsTheGesture)
{
    for (Replace replace : {Replace::Reload, Replace::DeleteAll}) {
        SCOPED_TRACE(replace == Replace::Reload ? "reload" : "close");
        CDrawObj* entity = FindTitled(QStringLiteral("Client"));
        ASSERT_NE(entity, nullptr);
        view->Select(entity, false);
        Interrupt(HandleNear(entity, entity->GetRect(view).BottomRight()), CPoint(320, 300), replace);
        if (replace == Replace::Reload)
            EXPECT_EQ(SaveModel(doc), original);
        else
            EXPECT_TRUE(doc.m_objets.isEmpty());
    }
}

TEST_F(GestureUndoTest, EachWindowHasItsOwnGesture)
{
    CZizarirView* second = OpenView();
    second->OnActivateView(true);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Client(CPoint(20, 20)));
    EXPECT_TRUE(view->Tools().gesture.buttonDown);
    EXPECT_FALSE(second->Tools().gesture.buttonDown);
    // The other window closes in the middle of this window's band.
    doc.DetachView(second);
    views.pop_back();
    QTest::mouseMove(view->viewport(), Client(CPoint(600, 300)));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Client(CPoint(600, 300)));
    // The band selects what it surrounds.
    EXPECT_TRUE(view->m_lstSelection.contains(FindTitled(QStringLiteral("Client"))));
    EXPECT_TRUE(view->m_lstSelection.contains(FindTitled(QStringLiteral("Commande"))));
}

TEST_F(GestureUndoTest, RedoGivesBackExactlyWhatAnUndoCuttingAGestureShortTookBack)
{
    // Ctrl+Z in the middle of a resize or a move drops the half-done gesture: Ctrl+Y then
    // gives back the step undone, byte for byte, and the release adds nothing.
    for (const bool resize : {true, false}) {
        SCOPED_TRACE(resize ? "resize" : "move");
        ASSERT_EQ(SaveModel(doc), moved);
        const qsizetype steps = doc.m_undoStack.size();
        const qsizetype redoSteps = doc.m_redoStack.size();
        CDrawObj* entity = FindTitled(QStringLiteral("Client"));
        ASSERT_NE(entity, nullptr);
        view->Select(entity, false);
        const CRect r = entity->GetRect(view);
        const CPoint from = resize ? HandleNear(entity, r.BottomRight()) : CPoint(r.CenterPoint().x, r.top + 6);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Client(from));
        QTest::mouseMove(view->viewport(), Client(CPoint(from.x + 40, from.y + 30)));
        QTest::mouseMove(view->viewport(), Client(CPoint(from.x + 80, from.y + 60)));
        RunViewCommand(view, cmd::ID_EDIT_ANNULER_ZIZARIR);
        EXPECT_TRUE(SaveModel(doc) == original);
        RunViewCommand(view, cmd::ID_EDIT_RETABLIR_ZIZARIR);
        EXPECT_TRUE(SaveModel(doc) == moved);
        QTest::mouseMove(view->viewport(), Client(CPoint(from.x + 90, from.y + 70)));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Client(CPoint(from.x + 90, from.y + 70)));
        PumpUntil([] { return false; }, 50);
        EXPECT_TRUE(SaveModel(doc) == moved);
        EXPECT_EQ(doc.m_undoStack.size(), steps);
        EXPECT_EQ(doc.m_redoStack.size(), redoSteps);
    }
}

TEST_F(GestureUndoTest, AnElementBeingCreatedInOneWindowIsGoneFromEveryWindowAfterAnUndo)
{
    CZizarirView* second = OpenView();
    const auto entities = [this] {
        int count = 0;
        for (CDrawObj* e : doc.m_objets)
            count += e->GetType() == DrawType::Entite;
        return count;
    };
    // The entity drawn in either window, Ctrl+Z in either.
    for (const bool inSecond : {false, true}) {
        for (const bool undoInSecond : {false, true}) {
            SCOPED_TRACE(std::string(inSecond ? "drawn in the second" : "drawn in the first")
                         + (undoInSecond ? ", undone in the second" : ", undone in the first"));
            CZizarirView* drawing = inSecond ? second : view;
            ASSERT_EQ(entities(), 2);
            const QByteArray before = SaveModel(doc);
            const qsizetype steps = doc.m_undoStack.size();
            doc.SetToolKind(DrawType::Entite, false);
            const auto at = [drawing](CPoint p) {
                const CPoint d = drawing->LPtoDP(p);
                return QPoint(d.x, d.y);
            };
            QTest::mousePress(drawing->viewport(), Qt::LeftButton, {}, at(CPoint(300, 330)));
            QTest::mouseMove(drawing->viewport(), at(CPoint(360, 370)));
            QTest::mouseMove(drawing->viewport(), at(CPoint(420, 400)));
            RunViewCommand(undoInSecond ? second : view, cmd::ID_EDIT_ANNULER_ZIZARIR);
            PumpUntil([] { return false; }, 50);
            EXPECT_EQ(entities(), 2);
            QTest::mouseMove(drawing->viewport(), at(CPoint(430, 410)));
            QTest::mouseRelease(drawing->viewport(), Qt::LeftButton, {}, at(CPoint(430, 410)));
            PumpUntil([] { return false; }, 50);
            // The entity is in neither window, nor in the model, nor added at the release.
            EXPECT_EQ(entities(), 2);
            EXPECT_FALSE(SaveModel(doc) == before) << "the undo took back nothing";
            EXPECT_EQ(doc.m_undoStack.size(), steps - 1);
            for (CZizarirView* v : {view, second})
                EXPECT_EQ(v->Tools().gesture.element, nullptr);
            // Back to the state before, for the next case.
            doc.SetToolKind(TOOL_SELECT, false);
            RunViewCommand(view, cmd::ID_EDIT_RETABLIR_ZIZARIR);
            ASSERT_TRUE(SaveModel(doc) == before);
        }
    }
}
