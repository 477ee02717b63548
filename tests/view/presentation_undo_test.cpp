// A presentation switch derives elements of its own (the class of an association that
// carries attributes): the newest undo state still describes the model, so that undo, redo
// and an OK that changes nothing each find the model where that state says it is.
#include <gtest/gtest.h>

#include "app/action_table.h"
#include "mcd/draw_arc.h"
#include "support/link_chain.h"
#include "support/pump_events.h"
#include "support/run_command.h"
#include "view_fixture.h"

class PresentationUndoTest : public ViewTest {};

TEST_F(PresentationUndoTest, APresentationSwitchKeepsTheNewestUndoStateTheModel)
{
    // Two legs and an attribute on the association: the UML presentation gives it a class.
    MakeLinkChain<CDrawArc>(doc, passes, client);
    MakeLinkChain<CDrawArc>(doc, passes, order);
    auto* date = new CUnParametre;
    date->strNom = QStringLiteral("date");
    passes->m_pCorps->lstParametres.append(date);
    doc.CheckpointOpened();
    const auto associationAt = [&] {
        for (CDrawObj* e : doc.m_objets)
            if (auto* association = dynamic_cast<CDrawRelation*>(e))
                return association->ptCentre;
        return CPoint(-1, -1);
    };
    const CPoint placed = associationAt();
    // One step to undo: the association moved. The state before it is kept as its changes
    // from the newest, which the switch writes again.
    passes->MoveBy(CSize(20, 0), view);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    doc.FinishSnapshotCompression();
    ASSERT_EQ(doc.m_undoStack.first().form, CZizarirDoc::UndoEntry::Form::Changes);
    const qsizetype elements = doc.m_objets.size();
    const qsizetype steps = doc.m_undoStack.size();

    // The model is its newest undo state: an OK without change records nothing.
    const auto atNewestState = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(doc.AtNewestUndoState());
        EXPECT_FALSE(doc.CommitIfChanged(CZizarirDoc::Commit::Snapshot));
        EXPECT_EQ(doc.m_undoStack.size(), steps);
    };
    RunViewCommand(view, cmd::ID_UML);
    ASSERT_EQ(view->m_bUML, 1);
    EXPECT_GT(doc.m_objets.size(), elements);
    atNewestState("switch");
    doc.FinishSnapshotCompression();
    RunViewCommand(view, cmd::ID_EDIT_ANNULER_ZIZARIR);
    EXPECT_EQ(doc.m_undoStack.size(), steps - 1);
    EXPECT_EQ(associationAt(), placed);
    EXPECT_TRUE(doc.AtNewestUndoState());
    EXPECT_FALSE(doc.CommitIfChanged(CZizarirDoc::Commit::Snapshot));
    EXPECT_EQ(doc.m_undoStack.size(), steps - 1);
    RunViewCommand(view, cmd::ID_EDIT_RETABLIR_ZIZARIR);
    atNewestState("undo and redo");
    RunViewCommand(view, cmd::ID_MCD);
    atNewestState("back to the conceptual model");
}
