/*
 * Checks how the document keeps its elements: the identifiers it gives out, where it inserts an
 * object, when it counts as modified, what an undo state holds and what a removal leaves behind.
 * Grid snapping, the tool cursor and the closing of windows are covered too. The tests work on the
 * fixture's document, which comes with a fake window, launcher and output whose recorded calls
 * they read.
 */
#include <gtest/gtest.h>

#include "platform/archive_error.h"

#include "support/fake_services.h"
#include "support/test_elements.h"

class DocumentStore : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestElements(); }
    TestDocument t;
    // Members are built in the order they are declared, so `t` has to come before this reference
    // into it.
    CZizarirDoc& doc = t.doc;
};

// A new identifier is the largest one in use plus one. With 1, 2 and 3 taken, removing 3 lowers
// the maximum to 2, so the next object gets 3 again; removing 1 leaves a gap that is not filled,
// and the next object gets 4.
TEST_F(DocumentStore, IdentifiersCountFromTheLargestAndReuseAFreedMaximum)
{
    auto* a = new TestElement(&doc, DrawKind::Entite);
    doc.AddObject(a);
    EXPECT_EQ(a->m_nId, 1);
    auto* b = new TestElement(&doc, DrawKind::Entite);
    doc.AddObject(b);
    auto* c = new TestElement(&doc, DrawKind::Entite);
    doc.AddObject(c);
    EXPECT_EQ(c->m_nId, 3);
    doc.RemoveObject(nullptr, c, true);
    auto* d = new TestElement(&doc, DrawKind::Entite);
    doc.AddObject(d);
    EXPECT_EQ(d->m_nId, 3);
    doc.RemoveObject(nullptr, a, true);
    auto* e = new TestElement(&doc, DrawKind::Entite);
    doc.AddObject(e);
    EXPECT_EQ(e->m_nId, 4);
}

TEST_F(DocumentStore, LinksGoToTheHeadExceptInAlternateIdentifierMode)
{
    auto* entity = new TestElement(&doc, DrawKind::Entite);
    doc.AddObject(entity);
    auto* link = new TestElement(&doc, DrawKind::Arc);
    doc.AddObject(link);
    EXPECT_EQ(doc.m_objets, (ObjectList{link, entity}));

    // While this scope object lives, a link is appended at the tail instead of being put at the
    // head.
    AlternateIdScope alternate(doc);
    auto* pastedLink = new TestElement(&doc, DrawKind::Arc);
    doc.AddObject(pastedLink);
    EXPECT_EQ(doc.m_objets.last(), pastedLink);
}

TEST_F(DocumentStore, DerivedUmlElementsDoNotMarkTheDocumentModified)
{
    auto* umlClass = new TestElement(&doc, DrawKind::EntiteUML);
    doc.AddObject(umlClass);
    auto* generalisation = new TestElement(&doc, DrawKind::ArcHeritageUML);
    doc.AddObject(generalisation);
    EXPECT_FALSE(doc.IsModified());
    doc.RemoveObject(nullptr, umlClass, true);
    EXPECT_FALSE(doc.IsModified());

    auto* entity = new TestElement(&doc, DrawKind::Entite);
    doc.AddObject(entity);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentStore, AnUndoStateOfAListHoldingAnElementTwiceIsRefused)
{
    for (int i = 0; i < 3; ++i)
        doc.AddObject(new TestElement(&doc, DrawKind::Entite));
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    ASSERT_EQ(doc.m_undoStack.size(), 1);
    const QByteArray state = doc.m_undoStack.last().bytes;
    // A damaged list: the write fails rather than record a state that reads back wrong.
    doc.m_objets.append(doc.m_objets.first());
    EXPECT_THROW(doc.CommitEdit(CZizarirDoc::Commit::Snapshot), ArchiveError);
    // The duplicate is taken out again, and the stack must still hold the one earlier state, byte
    // for byte: a failed commit neither adds nor alters an entry.
    doc.m_objets.removeLast();
    ASSERT_EQ(doc.m_undoStack.size(), 1);
    EXPECT_EQ(doc.m_undoStack.last().bytes, state);
}

TEST_F(DocumentStore, SnapToGrid)
{
    // An exact half goes down: with step 10, 15 gives 10 and 16 gives 20. Negative values lean
    // towards zero, so -16 gives -10. The half grid uses integer division: step 1 is raised to 5,
    // halved to 2, and 7 then snaps to 6.
    const struct { int step; bool half; int in; int out; } cases[] = {
        {10, false, 14, 10}, {10, false, 15, 10}, {10, false, 16, 20}, {10, true, 7, 5},
        {10, true, 8, 10}, {10, false, -7, 0}, {10, false, -16, -10}, {10, false, 30, 30},
        // A damaged grid step is brought back within 5..50 before it is used.
        {1, true, 7, 6}, {0, false, 7, 5}, {-10, false, 8, 10}, {500, false, 30, 50},
    };
    doc.m_bMagnetisme = 1;
    for (const auto& c : cases) {
        doc.m_nGrille = c.step;
        doc.m_bDemiGrille = c.half;
        CRect r(c.in, c.in, c.in, c.in);
        doc.SnapToGrid(r);
        EXPECT_EQ(r, CRect(c.out, c.out, c.out, c.out)) << c.step << " " << c.half << " " << c.in;
    }
    doc.m_bMagnetisme = 0;
    CRect r(14, 14, 14, 14);
    doc.SnapToGrid(r);
    EXPECT_EQ(r.left, 14);
}

TEST_F(DocumentStore, RemovingAnElementTakesItsTextsAndLeavesEveryWindowsLists)
{
    FakeView other;
    doc.AttachView(&other);
    TestElement* e = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    TestElement* kept = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Commande"));
    t.view.m_lstSelection = {e, kept};
    other.m_lstMarques = {e, e->m_pTitre};
    other.m_lstSelection = {e};

    // Removed without naming a window: every window forgets it all the same.
    doc.RemoveObject(nullptr, e, true);
    // Each named element brings three texts, so eight objects were stored and the four of `kept`
    // remain.
    EXPECT_EQ(doc.m_objets.size(), 4);
    EXPECT_EQ(t.view.m_lstSelection, ObjectList{kept});
    EXPECT_TRUE(other.m_lstMarques.isEmpty());
    EXPECT_TRUE(other.m_lstSelection.isEmpty());
    for (CDrawObj* remaining : doc.m_objets)
        EXPECT_EQ(remaining->m_pProprietaire ? remaining->m_pProprietaire : remaining, kept);
    // `other` is a local and dies before the fixture's document, which must not keep a pointer to
    // it.
    doc.DetachView(&other);
}

TEST_F(DocumentStore, ToolKindSetsTheCursorUnlessLocked)
{
    doc.SetToolKind(DrawType::Entite, false);
    EXPECT_EQ(doc.ToolKind(), DrawType::Entite);
    EXPECT_EQ(doc.m_curseur.bSysteme, 0);
    EXPECT_EQ(doc.m_curseur.nRessource, 13002);
    doc.SetToolKind(TOOL_SELECT, false);
    EXPECT_EQ(doc.m_curseur.bSysteme, 1);
    EXPECT_EQ(doc.m_curseur.strSysteme, QStringLiteral("IDC_ARROW"));
    doc.m_curseur.bVerrou = 1;
    // Under the lock the tool still changes, but the cursor stays the system arrow set by the
    // previous call.
    doc.SetToolKind(TOOL_CASSER_ARC, false);
    EXPECT_EQ(doc.ToolKind(), TOOL_CASSER_ARC);
    EXPECT_EQ(doc.m_curseur.bSysteme, 1);
}

TEST_F(DocumentStore, ClosingTheLastWindowStopsJobsAndRemovesTheTabs)
{
    FakeView second;
    doc.AttachView(&second);
    doc.PreCloseFrame(&second);
    EXPECT_EQ(t.launcher.stops, 0);
    EXPECT_TRUE(t.output.events.isEmpty());
    doc.PreCloseFrame(&t.view);
    EXPECT_EQ(t.launcher.stops, 1);
    EXPECT_EQ(t.output.events, QStringList{QStringLiteral("remove")});
}
