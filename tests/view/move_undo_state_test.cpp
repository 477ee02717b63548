// A move's undo state is written from the elements the move changed, the others' records
// taken from the state before: it must still be the whole model as it stands, and undo and
// redo must give back exactly the model before and after the move.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <string>

#include "mcd/draw_arc.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/chain_walk.h"
#include "model/draw_kinds.h"
#include "platform/archive.h"
#include "shapes/draw_rectangle.h"
#include "support/byte_difference.h"
#include "support/model_builder.h"
#include "support/pump_events.h"
#include "view_fixture.h"

namespace {

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// Three entities, two associations with their legs (one with an attribute) and a
// rectangle, in a window.
class MoveUndoStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.ResetSettings();
        doc.m_bMagnetisme = 0;
        ModelBuilder m(doc);
        auto* client = m.Add(new CDrawEntite(&doc, CRect(40, 40, 200, 160)), QStringLiteral("Client"));
        ModelBuilder::Attribute(client, QStringLiteral("id_client"), 1);
        auto* order = m.Add(new CDrawEntite(&doc, CRect(420, 40, 580, 160)), QStringLiteral("Commande"));
        ModelBuilder::Attribute(order, QStringLiteral("id_commande"), 1);
        auto* product = m.Add(new CDrawEntite(&doc, CRect(420, 360, 580, 480)), QStringLiteral("Produit"));
        ModelBuilder::Attribute(product, QStringLiteral("id_produit"), 1);
        auto* passes = m.Add(new CDrawRelation(&doc, CPoint(300, 100)), QStringLiteral("Passer"));
        auto* holds = m.Add(new CDrawRelation(&doc, CPoint(500, 260)), QStringLiteral("Contenir"));
        ModelBuilder::Attribute(holds, QStringLiteral("quantite"));
        m.Leg(client, passes, CARD_0_N);
        m.Leg(order, passes, CARD_1_1);
        m.Leg(order, holds, CARD_1_N);
        m.Leg(product, holds, CARD_0_N);
        doc.AddObject(new CDrawRectangle(&doc, CRect(60, 300, 200, 400)));
        ShowWindow(doc, view, QSize(800, 600));
        QObject::connect(&doc, &CZizarirDoc::editCommitted, [this] { ++committed; });
        view.OnActivateView(true);
        // The model as an undo gives it back (numbered in its order, which the links' layout
        // settles in two rounds), so that saved bytes compare.
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        for (int round = 0; round < 2; ++round) {
            doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
            doc.UndoRedo(true);
        }
        QCoreApplication::processEvents();
        steps = committed;
    }
    void TearDown() override { doc.DetachView(&view); }

    QPoint Client(CPoint logical) const
    {
        const CPoint p = view.LPtoDP(logical);
        return QPoint(p.x, p.y);
    }
    // Lets the move's undo step be recorded, then checks it against the model and undoes
    // and redoes it (an element that does not follow the keys has nothing to check).
    void CheckStep(const QByteArray& before, const char* newestBefore)
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QByteArray after = SaveModel(doc);
        ASSERT_LE(committed, steps + 1);
        const bool recorded = committed > steps;
        steps = committed;
        // Nothing moved (a leg, whose ends hold it): no undo step that would undo nothing.
        if (after == before) {
            EXPECT_EQ(doc.m_undoStack.last().bytes.constData(), newestBefore);
            ++unmoved;
            return;
        }
        ASSERT_TRUE(recorded);
        ++moves;
        ExpectFreshLayouts();
        // The state recorded is the model as it stands: a fresh comparison finds no change.
        EXPECT_FALSE(doc.CommitIfChanged(CZizarirDoc::Commit::Snapshot));
        doc.UndoRedo(true);
        EXPECT_EQ(FirstDifference(SaveModel(doc), before), -1);
        doc.UndoRedo(false);
        EXPECT_EQ(FirstDifference(SaveModel(doc), after), -1);
        ExpectFreshLayouts();
    }
    // The window shows every element where a fresh layout of the whole model puts it.
    void ExpectFreshLayouts()
    {
        const auto layouts = [this] {
            QList<CRect> rects;
            for (CDrawObj* e : doc.m_objets)
                rects << e->GetRect(&view) << e->GetVisibleRect(&view);
            return rects;
        };
        const QList<CRect> shown = layouts();
        view.RecalcObjects();
        EXPECT_EQ(layouts(), shown);
    }

    CZizarirDoc doc;
    CZizarirView view{&doc};
    int committed = 0; // undo steps recorded
    int steps = 0;     // undo steps the test has made
    int moves = 0;     // of which the model changed
    int unmoved = 0;   // elements the keys left where they were
};

} // namespace

TEST_F(MoveUndoStateTest, EachElementMovedByKeysThenByMouseUndoesAndRedoesExactly)
{
    // Every element a user can pick, one after the other, each move on the states the
    // moves before it left (found by place: undo and redo replace the elements, in the
    // same order).
    for (qsizetype i = 0; i < doc.m_objets.size(); ++i) {
        CDrawObj* e = doc.m_objets[i];
        if (e->m_nKind == DrawKind::Texte || !e->IsSelectable(&view))
            continue;
        SCOPED_TRACE(e->GetRuntimeClassName());
        view.Select(e, false);
        const QByteArray before = SaveModel(doc);
        const char* newest = doc.m_undoStack.last().bytes.constData();
        // Two keys before the step is recorded: one step.
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Down);
        CheckStep(before, newest);
        if (HasFailure())
            return;
    }
    const int keyed = moves;
    EXPECT_GE(keyed, 5);
    EXPECT_GE(unmoved, 1); // the legs
    // The mouse: an entity and an association dragged, one after the other.
    for (const QString& title : {QStringLiteral("Client"), QStringLiteral("Passer")}) {
        CDrawObj* e = FindTitled(doc, title);
        ASSERT_NE(e, nullptr);
        view.Select(e, false);
        const CPoint from = e->GetRect(&view).CenterPoint();
        const QByteArray before = SaveModel(doc);
        const char* newest = doc.m_undoStack.last().bytes.constData();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, Client(from));
        QTest::mouseMove(view.viewport(), Client(CPoint(from.x + 20, from.y + 15)));
        QTest::mouseMove(view.viewport(), Client(CPoint(from.x + 40, from.y + 30)));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, Client(CPoint(from.x + 40, from.y + 30)));
        CheckStep(before, newest);
    }
    EXPECT_EQ(moves, keyed + 2);
}

TEST_F(MoveUndoStateTest, AnUndoPaintsWhatItBroughtBackWhereverTheWindowRepaints)
{
    // The window keeps the places where the elements an undo leaves alone draw: those it
    // brings back, or lays out again around them, must be measured again, even when they
    // come back from out of sight and the window repaints only a part of itself.
    QImage before = view.viewport()->grab().toImage();
    for (const QString& title : {QStringLiteral("Client"), QStringLiteral("Contenir")}) {
        SCOPED_TRACE(title.toStdString());
        CDrawObj* e = FindTitled(doc, title);
        ASSERT_NE(e, nullptr);
        const CRect shown = view.DocToClient(e->GetVisibleRect(&view));
        view.Select(e, false);
        e->MoveBy(CSize(3000, 2000), &view);
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        view.Select(nullptr, false);
        view.viewport()->grab();
        view.OnUndo();
        // The part of the window where the element comes back, then the whole window.
        const QRect part = shown.toQRect().adjusted(-20, -20, 20, 20);
        EXPECT_EQ(view.viewport()->grab(part).toImage(), before.copy(part));
        EXPECT_EQ(view.viewport()->grab().toImage(), before);
        view.OnRedo();
        view.OnUndo();
        EXPECT_EQ(view.viewport()->grab().toImage(), before);
        before = view.viewport()->grab().toImage();
    }
}

TEST_F(MoveUndoStateTest, ARedoAfterAPauseGivesBackExactlyTheStateTheEditLeft)
{
    // A moment after the step is recorded, its state may be noted as ordered already: the
    // redo then reads it back without ordering the list, and must give it back all the same.
    CDrawObj* e = FindTitled(doc, QStringLiteral("Commande"));
    ASSERT_NE(e, nullptr);
    view.Select(e, false);
    const QByteArray before = SaveModel(doc);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::qWait(400);
    const QByteArray after = SaveModel(doc);
    ASSERT_NE(after, before);
    view.OnUndo();
    EXPECT_EQ(FirstDifference(SaveModel(doc), before), -1);
    view.OnRedo();
    EXPECT_EQ(FirstDifference(SaveModel(doc), after), -1);
    ExpectFreshLayouts();
}

TEST_F(MoveUndoStateTest, ADeletionPaintsWhatItLeftWhereverTheWindowRepaints)
{
    // The window keeps the places where the elements a deletion leaves alone draw: those
    // laid out again around what went (the other end of a leg gone, the rest of its chain)
    // must be measured again, even when the window repaints only a part of itself.
    const auto legOf = [this](const QString& title) -> CDrawObj* {
        const CDrawObj* end = FindTitled(doc, title);
        for (CDrawObj* e : doc.m_objets)
            if ((e->GetType() & DrawType::MaskLinks) && e->m_pProprietaire == end)
                return e;
        return nullptr;
    };
    const QByteArray start = SaveModel(doc);
    const struct {
        const char* name;
        std::function<CDrawObj*()> gone;
        QString around; // what lies next to what goes
        QString movedFirst; // moved by a key just before, the window not painted since
    } cases[] = {
        {"a leg", [&] { return legOf(QStringLiteral("Client")); }, QStringLiteral("Passer"), {}},
        {"an entity with its leg", [&] { return FindTitled(doc, QStringLiteral("Produit")); }, QStringLiteral("Contenir"), {}},
        {"an association with its legs", [&] { return FindTitled(doc, QStringLiteral("Passer")); }, QStringLiteral("Commande"), {}},
        {"an entity, another one moved unpainted", [&] { return FindTitled(doc, QStringLiteral("Produit")); },
         QStringLiteral("Client"), QStringLiteral("Client")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.viewport()->grab(); // the places measured, as the window has them once shown
        if (!c.movedFirst.isEmpty()) {
            view.Select(FindTitled(doc, c.movedFirst), false);
            for (int step = 0; step < 4; ++step)
                QTest::keyClick(&view, Qt::Key_Right);
        }
        CDrawObj* gone = c.gone();
        ASSERT_NE(gone, nullptr);
        // A link goes with every node of its chain selected.
        view.Select(gone, false);
        if (gone->GetType() & DrawType::MaskLinks)
            for (CDrawObj* node = ChainHead(gone); node; node = node->m_pSuivant)
                view.Select(node, true);
        if (c.movedFirst.isEmpty())
            view.viewport()->grab();
        const qsizetype before = doc.m_objets.size();
        view.DeleteSelection();
        ASSERT_LT(doc.m_objets.size(), before);
        // Painted at once with the places the deletion carried over (debug builds check
        // each against the element's own), then after the model was checked again.
        const QImage rightAway = view.viewport()->grab().toImage();
        QCoreApplication::processEvents(); // the step recorded, the model checked again
        CDrawObj* next = FindTitled(doc, c.around);
        ASSERT_NE(next, nullptr);
        const QRect part = view.DocToClient(next->GetVisibleRect(&view)).toQRect().adjusted(-40, -40, 40, 40);
        const QImage partShown = view.viewport()->grab(part).toImage();
        const QImage shown = view.viewport()->grab().toImage();
        view.InvalidateAllElements();
        EXPECT_EQ(partShown, view.viewport()->grab(part).toImage());
        EXPECT_EQ(shown, view.viewport()->grab().toImage());
        EXPECT_EQ(rightAway, shown);
        // The deletion, and the move before it.
        for (int step = 0; step < 3 && SaveModel(doc) != start; ++step)
            view.OnUndo();
        EXPECT_EQ(FirstDifference(SaveModel(doc), start), -1);
    }
}

TEST_F(MoveUndoStateTest, ADeletionLeavesNoElementWithWhatItReadOfTheElementsGone)
{
    // What the elements a deletion leaves find of their neighbours (the legs of an
    // association, the associations of an entity, the ends of a leg) is what they find
    // afresh, from the deletion on, before the step is even recorded.
    const auto found = [this] {
        QList<const void*> seen;
        for (CDrawObj* e : doc.m_objets) {
            ObjectList first, second;
            if (auto* relation = dynamic_cast<CDrawRelation*>(e)) {
                relation->GetLiens(first);
                relation->GetCifs(second);
                seen << reinterpret_cast<const void*>(quintptr(relation->IsNaire() ? 1 : 2))
                     << reinterpret_cast<const void*>(quintptr(relation->IsDF() ? 1 : 2));
            } else if (auto* entity = dynamic_cast<CDrawEntite*>(e)) {
                entity->GetLiens(first);
                entity->GetLiensAssociation(second);
            } else if (auto* leg = dynamic_cast<CDrawArc*>(e)) {
                first << leg->GetRelation() << leg->GetEntite();
            }
            seen << e;
            for (const CDrawObj* linked : first + second)
                seen << linked;
        }
        return seen;
    };
    const QByteArray start = SaveModel(doc);
    const struct {
        const char* name;
        QString title; // an element with that title goes; none: a leg of "Client"
    } cases[] = {{"a leg", {}}, {"an entity with its leg", QStringLiteral("Produit")},
                 {"an association with its legs", QStringLiteral("Passer")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawObj* gone = nullptr;
        if (c.title.isEmpty()) {
            const CDrawObj* client = FindTitled(doc, QStringLiteral("Client"));
            for (CDrawObj* e : doc.m_objets)
                if ((e->GetType() & DrawType::MaskLinks) && e->m_pProprietaire == client)
                    gone = e;
        } else {
            gone = FindTitled(doc, c.title);
        }
        ASSERT_NE(gone, nullptr);
        // A link goes with every node of its chain selected.
        view.Select(gone, false);
        if (gone->GetType() & DrawType::MaskLinks)
            for (CDrawObj* node = ChainHead(gone); node; node = node->m_pSuivant)
                view.Select(node, true);
        view.viewport()->grab(); // what each element finds, read as the window paints
        found();
        const qsizetype before = doc.m_objets.size();
        view.DeleteSelection();
        ASSERT_LT(doc.m_objets.size(), before);
        const QList<const void*> kept = found();
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
        EXPECT_EQ(kept, found());
        QCoreApplication::processEvents(); // the step recorded
        view.OnUndo();
        EXPECT_EQ(FirstDifference(SaveModel(doc), start), -1);
    }
}
