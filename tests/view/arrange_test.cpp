// Alignment of the selection, its drawing order, and undo and redo of those commands.
#include "support/byte_difference.h"
#include <gtest/gtest.h>

#include "app/action_table.h"
#include "support/run_command.h"
#include "platform/archive.h"
#include "shapes/draw_prof.h"
#include "shapes/draw_rectangle.h"
#include "view/view_command_state.h"
#include "view_fixture.h"

namespace {


// Adds to the view fixture a settled document whose whole state can be compared as bytes, and
// lookups by title. The lookups matter around undo and redo: the tests find elements again by
// title afterwards instead of trusting pointers taken before.
class ArrangeTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        doc.m_bMagnetisme = 0;
        // As a model opens: checked, laid out by the first paint, and its first snapshot.
        QCoreApplication::processEvents();
        // Comes after the events are processed, so that the snapshot holds the laid-out model. It
        // leaves exactly one entry on the undo stack, which the undo and redo test asserts before
        // it starts.
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    }

    // Serialises the whole document in memory. The tests take one such array as the reference
    // state and compare later ones with it through FirstDifference, where -1 means that the two
    // are equal.
    QByteArray Bytes()
    {
        Archive ar;
        doc.Serialize(ar);
        return ar.TakeData();
    }

    // The elements that are not texts, in drawing order, by name (or class).
    QStringList DrawingOrder() const
    {
        // Texts are skipped because they are objects of the same list and would appear between
        // their owners. Types are bit masks, hence the tests with & and not ==. An element without
        // a title that is neither illustration shows as "?".
        QStringList names;
        for (CDrawObj* e : doc.m_objets) {
            if (e->GetType() & DrawType::Texte)
                continue;
            if (e->GetType() & DrawType::Rectangle)
                names.append(QStringLiteral("rectangle"));
            else if (e->GetType() & DrawType::Prof)
                names.append(QStringLiteral("prof"));
            else
                names.append(e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('\n')) : QStringLiteral("?"));
        }
        return names;
    }

    // Returns the first element, texts aside, whose title lines joined by line breaks equal the
    // name, or null when there is none. Callers use the result unchecked, so the name must be a
    // title of the fixture's model.
    CDrawObj* Named(const QString& name) const
    {
        for (CDrawObj* e : doc.m_objets)
            if (!(e->GetType() & DrawType::Texte) && e->m_pTitre && e->m_pTitre->lstLignes.join(QLatin1Char('\n')) == name)
                return e;
        return nullptr;
    }

    // Empties the selection first, then adds one element at a time, so that m_lstSelection has the
    // order of the argument. The order counts: the centre alignments take the first element as
    // their reference.
    void SelectInOrder(const QList<CDrawObj*>& elements)
    {
        view->Select(nullptr, false);
        for (CDrawObj* e : elements)
            view->Select(e, true);
    }

    // Runs a view command and lets its queued snapshot happen.
    void Run(int command)
    {
        // Fails the test if the action table gives the command no window handler; otherwise a
        // command that did nothing could pass the checks that expect no change.
        EXPECT_TRUE(RunViewCommand(view, command));
        QCoreApplication::processEvents();
    }
};

// Modes 1 to 3 measure along x and 4 to 6 along y; whatever is not 1 to 5 gives the bottom edge.
// Centres use integer division: edges at 10 and 21 give 15.
int Coordinate(const CRect& r, int mode)
{
    switch (mode) {
    case 1: return r.left;
    case 2: return (r.left + r.right) / 2;
    case 3: return r.right;
    case 4: return r.top;
    case 5: return (r.top + r.bottom) / 2;
    default: return r.bottom;
    }
}

} // namespace

// Each of the six commands starts from the same state, because each pass ends with an undo that
// must bring back the starting bytes. A failed undo therefore also upsets the passes after it.
TEST_F(ArrangeTest, EachAlignmentPutsTheSelectionOnOneEdgeOrOnTheFirstElementsCentre)
{
    using namespace cmd;
    const struct {
        int command, mode;
    } cases[] = {{ID_ALIGN_GAUCHE, 1}, {ID_ALIGN_CENTRE_X, 2}, {ID_ALIGN_DROITE, 3},
                 {ID_ALIGN_HAUT, 4},   {ID_ALIGN_CENTRE_Y, 5}, {ID_ALIGN_BAS, 6}};
    const QByteArray start = Bytes();
    for (const auto& c : cases) {
        // Looked up again on each pass, since the undo that ended the previous one may have put
        // other objects in the list.
        CDrawObj* first = Named(QStringLiteral("Commande"));
        const QList<CDrawObj*> selected = {first, Named(QStringLiteral("Passer")), Named(QStringLiteral("Client"))};
        QList<CRect> before;
        for (CDrawObj* e : selected)
            before.append(e->GetRect(view));
        // Begins with the first selected element. Modes 1 and 4 lower it to the smallest edge, 3
        // and 6 raise it to the largest, and 2 and 5 leave it alone. With left edges 40, 10 and
        // 25, mode 1 expects 10; with centres 90, 60 and 75, mode 2 expects 90.
        int expected = Coordinate(before.first(), c.mode);
        for (const CRect& r : before) {
            if (c.mode == 1 || c.mode == 4)
                expected = std::min(expected, Coordinate(r, c.mode));
            if (c.mode == 3 || c.mode == 6)
                expected = std::max(expected, Coordinate(r, c.mode));
        }
        SelectInOrder(selected);
        const qsizetype snapshots = doc.m_undoStack.size();
        Run(c.command);
        for (int i = 0; i < selected.size(); ++i) {
            const CRect r = selected.at(i)->GetRect(view);
            EXPECT_EQ(Coordinate(r, c.mode), expected) << c.mode << " element " << i;
            // The other axis stays.
            EXPECT_EQ(Coordinate(r, c.mode <= 3 ? 4 : 1), Coordinate(before.at(i), c.mode <= 3 ? 4 : 1)) << c.mode;
        }
        EXPECT_EQ(view->m_lstSelection, selected) << "the aligned elements stay selected";
        EXPECT_EQ(doc.m_undoStack.size(), snapshots + 1) << "one undo step";

        Run(ID_EDIT_ANNULER_ZIZARIR);
        EXPECT_EQ(FirstDifference(Bytes(), start), -1) << "undo of alignment " << c.mode;
    }
}

TEST_F(ArrangeTest, AlignmentMeasuresTheMcdBoxesInEveryPresentationAndIgnoresWhatItCannotAlign)
{
    // The left edges in the MCD: an entity at x = 100, an association further left.
    client->MoveBy(CSize(100 - client->m_rcEntite.left, 0), view);
    // The alignment runs in this presentation, but the edges are compared only after the switch
    // back to the MCD. Equal edges there show that the MCD boxes were the ones measured.
    view->SetPresentation(false, true);
    SelectInOrder({client, passes});
    Run(cmd::ID_ALIGN_GAUCHE);
    view->SetPresentation(false, false);
    EXPECT_EQ(client->GetRect(view).left, passes->GetRect(view).left);

    // A selection with one alignable element moves nothing.
    const QByteArray before = Bytes();
    // The selection holds two objects, but the second is the entity's own title text, which does
    // not count as alignable. AlignSelection must notice this itself and leave the document's
    // bytes as they were.
    view->Select(nullptr, false);
    view->Select(client, true);
    view->Select(client->m_pTitre, true);
    view->AlignSelection(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(FirstDifference(Bytes(), before), -1);
}

TEST_F(ArrangeTest, AlignmentCommandsNeedTwoSelectedElements)
{
    // An empty selection disables both commands, one element enables only the drawing order, and
    // two enable both. ID_LIBRE_PREMIER stays enabled throughout, as it works on the illustrations
    // and not on the selection.
    const struct {
        QList<CDrawObj*> selection;
        bool align, zorder;
    } cases[] = {{{}, false, false}, {{client}, false, true}, {{client, order}, true, true}};
    for (const auto& c : cases) {
        SelectInOrder(c.selection);
        EXPECT_EQ(ViewCommandEnabled(cmd::ID_ALIGN_BAS, view, &doc), c.align) << c.selection.size();
        EXPECT_EQ(ViewCommandEnabled(cmd::ID_DEVANT, view, &doc), c.zorder) << c.selection.size();
        EXPECT_TRUE(ViewCommandEnabled(cmd::ID_LIBRE_PREMIER, view, &doc));
    }
}

TEST_F(ArrangeTest, DrawingOrderCommandsMoveTheSelectionInTheList)
{
    using namespace cmd;
    const QStringList initial = {QStringLiteral("Client"), QStringLiteral("Commande"), QStringLiteral("Passer")};
    ASSERT_EQ(DrawingOrder(), initial);
    const QByteArray start = Bytes();
    // The end of the list is drawn last, on top. ID_PREMIER and ID_DERNIER go to the ends;
    // ID_DEVANT and ID_DERRIERE pass one landmark, so Client in front goes from Client, Commande,
    // Passer to Commande, Client, Passer. With Passer and Commande both sent behind, the two end
    // below Client in the order of their selection.
    const struct {
        int command;
        QStringList selected;
        QStringList expected;
        bool changes;
    } cases[] = {
        {ID_PREMIER, {QStringLiteral("Client")}, {QStringLiteral("Commande"), QStringLiteral("Passer"), QStringLiteral("Client")}, true},
        {ID_DERNIER, {QStringLiteral("Passer")}, {QStringLiteral("Passer"), QStringLiteral("Client"), QStringLiteral("Commande")}, true},
        {ID_DEVANT, {QStringLiteral("Client")}, {QStringLiteral("Commande"), QStringLiteral("Client"), QStringLiteral("Passer")}, true},
        {ID_DERRIERE, {QStringLiteral("Passer")}, {QStringLiteral("Client"), QStringLiteral("Passer"), QStringLiteral("Commande")}, true},
        {ID_DERRIERE, {QStringLiteral("Passer"), QStringLiteral("Commande")}, {QStringLiteral("Passer"), QStringLiteral("Commande"), QStringLiteral("Client")}, true},
        {ID_DEVANT, {QStringLiteral("Passer")}, initial, false}, // already above every landmark
        {ID_DERRIERE, {QStringLiteral("Client")}, initial, false},
    };
    for (const auto& c : cases) {
        QList<CDrawObj*> selection;
        for (const QString& name : c.selected)
            selection.append(Named(name));
        SelectInOrder(selection);
        const qsizetype snapshots = doc.m_undoStack.size();
        Run(c.command);
        EXPECT_EQ(DrawingOrder(), c.expected) << c.command << " " << c.selected.join(',').toStdString();
        EXPECT_EQ(doc.m_undoStack.size(), snapshots + (c.changes ? 1 : 0)) << c.command;
        EXPECT_EQ(view->m_lstSelection, selection) << "the selection stays";
        // A case that changes nothing adds no snapshot, so it has no undo step of its own to take
        // back.
        if (c.changes) {
            Run(ID_EDIT_ANNULER_ZIZARIR);
            EXPECT_EQ(FirstDifference(Bytes(), start), -1) << "undo of " << c.command;
        }
    }
}

TEST_F(ArrangeTest, ToTheBackShowsTheOtherElementOnTop)
{
    doc.m_settings.RectangleAfficherFond = 1;
    doc.m_settings.RectangleCouleurFond = RGB(255, 0, 0);
    // Added after the entities, so it is drawn over them: the overlap point is red until the box
    // goes to the back. Moving the box or the entity means choosing that point again, as it must
    // lie in both.
    auto* box = new CDrawRectangle(&doc, CRect(60, 100, 180, 150));
    doc.AddObject(box);
    view->m_bAfficherTitre = 1;
    view->RecalcObjects();
    const CPoint overlap(120, 130); // inside the entity "Client" and the rectangle
    QCoreApplication::processEvents();
    EXPECT_EQ(At(Grab(view), view, overlap), qRgb(255, 0, 0));

    SelectInOrder({box});
    Run(cmd::ID_DERNIER);
    QCoreApplication::processEvents();
    EXPECT_NE(At(Grab(view, QStringLiteral("zorder-back")), view, overlap), qRgb(255, 0, 0));
    EXPECT_EQ(doc.m_objets.first(), box);
}

TEST_F(ArrangeTest, IllustrationCommandsMoveEveryIllustrationButThePresenterAndClearTheSelection)
{
    auto* box = new CDrawRectangle(&doc, CRect(60, 400, 180, 450));
    doc.AddObject(box);
    auto* prof = new CDrawProf(&doc, CRect(600, 400, 700, 500), view);
    doc.AddObject(prof);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    // Gives the command a selection to clear; without it the later check for an empty selection
    // would prove nothing.
    view->Select(client, false);

    RunViewCommand(view, cmd::ID_LIBRE_DERNIER);
    QCoreApplication::processEvents();
    EXPECT_EQ(DrawingOrder(), (QStringList{QStringLiteral("rectangle"), QStringLiteral("Client"), QStringLiteral("Commande"),
                                           QStringLiteral("Passer"), QStringLiteral("prof")}));
    EXPECT_TRUE(view->m_lstSelection.isEmpty());

    // From the back, the rectangle now jumps past the presenter too, while the presenter keeps its
    // place after the three model elements in both commands.
    RunViewCommand(view, cmd::ID_LIBRE_PREMIER);
    QCoreApplication::processEvents();
    EXPECT_EQ(DrawingOrder(), (QStringList{QStringLiteral("Client"), QStringLiteral("Commande"), QStringLiteral("Passer"),
                                           QStringLiteral("prof"), QStringLiteral("rectangle")}));
}

TEST_F(ArrangeTest, UndoAndRedoAreEnabledOnlyWhenThereIsAStateToGoTo)
{
    using namespace cmd;
    // The fixture's one snapshot: nothing to undo.
    ASSERT_EQ(doc.m_undoStack.size(), 1);
    EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_ANNULER_ZIZARIR, view, &doc));
    EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_RETABLIR_ZIZARIR, view, &doc));
    const QByteArray start = Bytes();
    // An undo with only the first snapshot present must change no byte and must not put anything
    // on the redo stack.
    Run(ID_EDIT_ANNULER_ZIZARIR);
    EXPECT_EQ(FirstDifference(Bytes(), start), -1);
    EXPECT_TRUE(doc.m_redoStack.isEmpty());

    // Two commands make two undo steps above the first snapshot, so two undos reach the starting
    // bytes and two redos return to the last state.
    SelectInOrder({client, order});
    Run(ID_ALIGN_BAS);
    Run(ID_PREMIER);
    // Redo gives the elements back renumbered in list order: compare what the user sees.
    const QStringList doneOrder = DrawingOrder();
    // Copied by value before the undos. After the redos the box is read through a fresh lookup by
    // title, not through the client pointer.
    const CRect doneBox = client->m_rcEntite;
    EXPECT_TRUE(ViewCommandEnabled(ID_EDIT_ANNULER_ZIZARIR, view, &doc));
    EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_RETABLIR_ZIZARIR, view, &doc));

    Run(ID_EDIT_ANNULER_ZIZARIR);
    Run(ID_EDIT_ANNULER_ZIZARIR);
    EXPECT_EQ(FirstDifference(Bytes(), start), -1);
    EXPECT_TRUE(view->m_lstSelection.isEmpty());
    EXPECT_TRUE(ViewCommandEnabled(ID_EDIT_RETABLIR_ZIZARIR, view, &doc));

    Run(ID_EDIT_RETABLIR_ZIZARIR);
    Run(ID_EDIT_RETABLIR_ZIZARIR);
    EXPECT_EQ(DrawingOrder(), doneOrder);
    EXPECT_EQ(static_cast<CDrawEntite*>(Named(QStringLiteral("Client")))->m_rcEntite, doneBox);
    EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_RETABLIR_ZIZARIR, view, &doc));
}
