// The diagram window's keys, the search of names, select all and invert, the grid
// commands and the display switches.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/action_table.h"
#include "support/run_command.h"
#include "dialogs/dlg_recherche.h"
#include "shapes/draw_rectangle.h"
#include "support/fake_services.h"
#include "view/view_command_state.h"
#include "view_fixture.h"

namespace {

// Drives the view with real key events and view commands, then checks the scroll position, zoom,
// selection, document flags or undo stack they leave behind. The fixture swaps the document's user
// prompt for a fake before any key is sent, so a message raised by a command can be read back from
// `prompt.messages`. Tests count undo snapshots by comparing the stack size before and after a
// step, not against a fixed number.
class KeysTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        DocumentServices services;
        services.prompt = &prompt;
        doc.SetServices(services);
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        QCoreApplication::processEvents();
    }

    // Runs Ctrl+F in the window and answers the dialog with `text`.
    void Search(const QString& text)
    {
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        auto* dialog = view->findChild<CDlgRecherche*>();
        // A failed ASSERT returns from Search() only; the calling test goes on and fails on its
        // own selection checks.
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("texteRecherche"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), doc.m_strRecherche); // the last text searched comes back
        edit->setText(text);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        // processEvents() alone does not carry out every deleteLater(), so the deferred deletions
        // are sent by hand. A closed dialog still parented to the view could otherwise be the one
        // findChild() returns in the next Search().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The element of the window's selection, in selection order.
    QList<CDrawObj*> Selection() const { return view->m_lstSelection; }

    FakeUserPrompt prompt;
};

} // namespace

TEST_F(KeysTest, ArrowKeysMoveTheSelectionByTheGridStepAndTheReleaseTakesOneSnapshot)
{
    const struct {
        int snap, fine;
        Qt::Key key;
        // Expected move in logical units, y growing downwards: 1 without snap, 10 with snap, 5
        // with snap and the fine grid.
        CSize offset;
    } cases[] = {{0, 0, Qt::Key_Right, CSize(1, 0)},
                 {0, 0, Qt::Key_Up, CSize(0, -1)},
                 {1, 0, Qt::Key_Left, CSize(-10, 0)},
                 {1, 1, Qt::Key_Down, CSize(0, 5)}};
    view->Select(client, false);
    for (const auto& c : cases) {
        doc.m_bMagnetisme = c.snap;
        doc.m_bDemiGrille = c.fine;
        // Read again for each case because the moves add up: after the four keys the entity stands
        // at (-9, +4) from its start.
        const CRect before = client->m_rcEntite;
        const qsizetype snapshots = doc.m_undoStack.size();
        QTest::keyPress(view, c.key);
        CRect expected = before;
        expected.OffsetRect(c.offset);
        EXPECT_EQ(client->m_rcEntite, expected) << c.key;
        EXPECT_EQ(order->m_rcEntite, CRect(400, 40, 560, 160)) << "not selected";
        // Runs whatever the key press may have queued, so that a snapshot merely posted by the
        // press would be counted here and fail the check.
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.m_undoStack.size(), snapshots) << "no snapshot before the release";
        QTest::keyRelease(view, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.m_undoStack.size(), snapshots + 1) << c.key;
    }
}

TEST_F(KeysTest, ArrowKeysAtTheSheetBorderOrWithoutSelectionTakeNoSnapshot)
{
    doc.m_bMagnetisme = 0;
    view->ZoomAroundCentre(200);
    view->ScrollToPosition(CPoint(0, 0));
    // Taken before any key, so the comparison at the end covers the scrolling keys as well as the
    // blocked move.
    const qsizetype snapshots = doc.m_undoStack.size();

    // No selection: the keys scroll, a line or with Ctrl a page.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->ScrollPosition(), CPoint(0, view->LineSize().cy));
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    // The page is added to x only; y keeps the line scrolled by the key before.
    EXPECT_EQ(view->ScrollPosition(), CPoint(view->PageSize().cx, view->LineSize().cy));

    // An entity one unit from the left edge cannot go further left.
    client->MoveBy(CSize(1 - client->m_rcEntite.left, 0), view);
    const CRect edge = client->m_rcEntite;
    view->Select(client, false);
    // Used only in the failure message, to show the drawn rectangle's left edge beside the
    // entity's own box.
    const CRect r = client->GetRect(view);
    QTest::keyClick(view, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_EQ(client->m_rcEntite, edge) << r.left;
    EXPECT_EQ(doc.m_undoStack.size(), snapshots);
}

TEST_F(KeysTest, HomeEndAndPageKeysScrollOneAxis)
{
    view->ZoomAroundCentre(200);
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // Plain Home and End act on x and with Ctrl on y, while the page keys act on y. The
        // coordinate left at 1000 proves that the other axis did not move. The scroll bar maxima
        // depend on the zoom, so the table is built after it is set.
        CPoint expected;
    } cases[] = {{Qt::Key_Home, Qt::NoModifier, CPoint(0, 1000)},
                 {Qt::Key_Home, Qt::ControlModifier, CPoint(1000, 0)},
                 {Qt::Key_End, Qt::NoModifier, CPoint(h->maximum(), 1000)},
                 {Qt::Key_End, Qt::ControlModifier, CPoint(1000, v->maximum())},
                 {Qt::Key_PageDown, Qt::NoModifier, CPoint(1000, 1000 + view->PageSize().cy)},
                 {Qt::Key_PageUp, Qt::NoModifier, CPoint(1000, 1000 - view->PageSize().cy)}};
    for (const auto& c : cases) {
        view->ScrollToPosition(CPoint(1000, 1000));
        QTest::keyClick(view, c.key, c.mods);
        EXPECT_EQ(view->ScrollPosition(), c.expected) << c.key << " " << int(c.mods);
    }
}

TEST_F(KeysTest, KeypadZoomsBySliderStepsAndFitsTheDrawing)
{
    const struct {
        int start;
        Qt::Key key;
        // A step is 10, held between 10 and 200. A zoom of 300, above that range, comes down to
        // 200 on Plus instead of rising.
        int expected;
    } cases[] = {{100, Qt::Key_Plus, 110}, {200, Qt::Key_Plus, 200}, {300, Qt::Key_Plus, 200},
                 {100, Qt::Key_Minus, 90}, {10, Qt::Key_Minus, 10}};
    for (const auto& c : cases) {
        view->ZoomAroundCentre(c.start);
        QTest::keyClick(view, c.key, Qt::KeypadModifier);
        EXPECT_EQ(view->Zoom(), c.expected) << c.start << " " << c.key;
    }
    // Keypad 0 fits the drawing: the plain "0" key does not.
    view->ZoomAroundCentre(50);
    QTest::keyClick(view, Qt::Key_0);
    EXPECT_EQ(view->Zoom(), 50);
    QTest::keyClick(view, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_GT(view->Zoom(), 50);
    // The bottom-right corner of `order` stands for the drawing's right side; only its x is
    // compared with the viewport.
    const CPoint right = view->LPtoDP(CPoint(order->m_rcEntite.right, order->m_rcEntite.bottom));
    EXPECT_LE(right.x, view->viewport()->width());
}

TEST_F(KeysTest, CtrlASelectsEveryElementAndCtrlIInvertsTheSelection)
{
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (CDrawObj* e : {static_cast<CDrawObj*>(client), static_cast<CDrawObj*>(order), static_cast<CDrawObj*>(passes)})
        EXPECT_TRUE(view->IsSelected(e));

    view->Select(client, false);
    QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(view->IsSelected(client));
    EXPECT_TRUE(view->IsSelected(order));
    EXPECT_TRUE(view->IsSelected(passes));

    // The letters alone do nothing.
    view->Select(nullptr, false);
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_TRUE(Selection().isEmpty());
}

TEST_F(KeysTest, SearchSelectsTheOwnersOfTheNamesHoldingTheText)
{
    const struct {
        QString text;
        // QList equality compares order too, so {client, order} also fixes the order in which
        // matches are selected.
        QList<CDrawObj*> selected;
    } cases[] = {
        {QStringLiteral("comm"), {order}},
        {QStringLiteral("ID_"), {client, order}}, // attribute names, without case
        {QStringLiteral("client"), {client}},     // title and attribute: one element
        {QStringLiteral("asser"), {passes}},
    };
    for (const auto& c : cases) {
        Search(c.text);
        EXPECT_EQ(Selection(), c.selected) << c.text.toStdString();
        EXPECT_EQ(doc.m_strRecherche, c.text);
    }
    EXPECT_TRUE(prompt.messages.isEmpty());

    // `passes` is still selected from the last case, so the empty selection shows that a failed
    // search clears the old one.
    Search(QStringLiteral("Fournisseur"));
    EXPECT_TRUE(Selection().isEmpty());
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("Impossible de trouver Fournisseur")});
}

TEST_F(KeysTest, SearchBringsTheFoundElementsIntoView)
{
    view->ZoomAroundCentre(400);
    view->ScrollToPosition(CPoint(0, 0));
    Search(QStringLiteral("Commande"));
    // LPtoDP() takes the scroll position into account, so the four checks require the whole box
    // inside the viewport, not just a corner.
    const CRect r = view->LPtoDP(order->m_rcEntite);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, view->viewport()->width());
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, view->viewport()->height());
}

TEST_F(KeysTest, GridCommandsSetSnapAndFineGridAndEnableTheOthers)
{
    using namespace cmd;
    const struct {
        int command;
        int snap, fine;
        // The command matching the current grid is the one disabled. The last row repeats the
        // first so that ID_GRILLE_0 is also run with snap on.
        bool enabled100, enabled50, enabled0;
    } cases[] = {{ID_GRILLE_0, 0, 0, true, true, false},
                 {ID_GRILLE_50, 1, 1, true, false, true},
                 {ID_GRILLE_100, 1, 0, false, true, true},
                 {ID_GRILLE_0, 0, 0, true, true, false}};
    for (const auto& c : cases) {
        // Cleared for each case, so IsModified() below can only be answered by this command.
        doc.SetModifiedFlag(false);
        EXPECT_TRUE(RunViewCommand(view, c.command));
        EXPECT_EQ(doc.m_bMagnetisme, c.snap) << c.command;
        EXPECT_EQ(doc.m_bDemiGrille, c.fine) << c.command;
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(ViewCommandEnabled(ID_GRILLE_100, view, &doc), c.enabled100) << c.command;
        EXPECT_EQ(ViewCommandEnabled(ID_GRILLE_50, view, &doc), c.enabled50) << c.command;
        EXPECT_EQ(ViewCommandEnabled(ID_GRILLE_0, view, &doc), c.enabled0) << c.command;
    }
}

TEST_F(KeysTest, DisplaySwitchesChangeWhatTheWindowShowsAndToggleBack)
{
    using namespace cmd;
    auto* attribute = client->m_pCorps->lstParametres.first();
    attribute->nFamille = 1;
    view->m_bAfficherRubrique = 1;
    view->m_bAfficherType = 0;
    // The flags and the attribute were set directly, without a command, so the layout is
    // recomputed before the first capture.
    view->RecalcObjects();
    const struct {
        int command;
        // A pointer to member lets one loop read either switch. One starts at 1 and the other at
        // 0, so both directions are covered.
        int ViewContext::*flag;
    } cases[] = {{ID_AFFICHER_RUBRIQUE, &ViewContext::m_bAfficherRubrique},
                 {ID_AFFICHER_TYPE, &ViewContext::m_bAfficherType}};
    for (const auto& c : cases) {
        QCoreApplication::processEvents();
        const QImage before = Grab(view);
        const int was = view->*c.flag;
        RunViewCommand(view, c.command);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->*c.flag, 1 - was);
        // The check mark must follow the new state: checked exactly when the switch was off
        // before.
        EXPECT_EQ(ViewCommandChecked(c.command, view), was == 0);
        EXPECT_NE(Grab(view, QStringLiteral("display-%1").arg(c.command)), before) << c.command;
        RunViewCommand(view, c.command);
        QCoreApplication::processEvents();
        // The second run must restore the same pixels, which also gives the next case the starting
        // state it expects.
        EXPECT_EQ(Grab(view), before) << c.command;
    }
}

TEST_F(KeysTest, HidingIllustrationsEmptiesTheSelection)
{
    auto* box = new CDrawRectangle(&doc, CRect(300, 400, 400, 480));
    doc.AddObject(box);
    // Starts from shown, since the command toggles: the run below must bring the flag to 0.
    view->m_bAfficherTitre = 1;
    view->RecalcObjects();
    view->Select(box, false);
    // `true` adds to the selection where `false` replaces it, hence the two elements asserted
    // next.
    view->Select(client, true);
    ASSERT_EQ(Selection().size(), 2);
    RunViewCommand(view, cmd::ID_AFFICHER_TITRE);
    EXPECT_EQ(view->m_bAfficherTitre, 0);
    // The entity is dropped along with the rectangle: the whole selection is emptied, not just the
    // hidden shapes.
    EXPECT_TRUE(Selection().isEmpty());
    EXPECT_FALSE(box->IsSelectable(view));
}
