// The ribbon's display switches, alignment and undo commands follow the active window:
// enabled when they can act, ticked as the window shows.
#include "support/byte_difference.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>
#include <QTest>

#include "app/action_table.h"
#include "sql_rules/sql_types.h"
#include "platform/archive.h"
#include "view/view_command_state.h"
#include "shell_fixture.h"

namespace {


// The serialized model serves as a snapshot: two states of a document are taken as equal when
// their bytes are.
QByteArray Bytes(CZizarirDoc* doc)
{
    Archive ar;
    doc->Serialize(ar);
    return ar.TakeData();
}

// A model of two entities side by side, opened in the shell.
CZizarirDoc* OpenClientAndProduit(ShellFixture& s)
{
    return s.docs->OpenDocumentFile(
        s.WriteModel(QStringLiteral("a.duz"), {QStringLiteral("Client"), QStringLiteral("Produit")}));
}

} // namespace

TEST(EditionCommands, DisplaySwitchesAreTickedAsTheActiveWindowShows)
{
    using namespace cmd;
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    CZizarirView* first = s.docs->ActiveFrame()->View();
    for (int id : {ID_AFFICHER_RUBRIQUE, ID_AFFICHER_TYPE, ID_AFFICHER_TITRE}) {
        QAction* action = s.frame->Action(id);
        ASSERT_TRUE(action->isEnabled()) << id;
        const bool was = action->isChecked();
        action->trigger();
        // Lets pending events run, so that the ribbon has caught up with the window before its
        // state is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(action->isChecked(), !was) << id;
        // The tick and the view's own state are checked apart: an action that toggled itself
        // without reaching the window would pass the first check and fail this one.
        EXPECT_EQ(ViewCommandChecked(id, first), !was) << id;
    }
    // A second window keeps its own switches; bringing the first back shows the first's.
    CChildFrame* second = s.docs->OnNewViewWindow(false);
    ASSERT_NE(second, nullptr);
    QCoreApplication::processEvents();
    const bool shown = s.frame->Action(ID_AFFICHER_RUBRIQUE)->isChecked();
    EXPECT_EQ(shown, second->View()->m_bAfficherRubrique != 0);
    // Toggled while the second window is active, so the first one's setting must stay untouched
    // and reappear in the ribbon once that window is active again.
    s.frame->Action(ID_AFFICHER_RUBRIQUE)->trigger();
    s.frame->MdiArea()->setActiveSubWindow(s.docs->FramesOf(doc).at(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.frame->Action(ID_AFFICHER_RUBRIQUE)->isChecked(), first->m_bAfficherRubrique != 0);
}

TEST(EditionCommands, AlignThenUndoAndRedoFromTheRibbon)
{
    using namespace cmd;
    ShellFixture s;
    CZizarirDoc* doc = OpenClientAndProduit(s);
    ASSERT_NE(doc, nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    QCoreApplication::processEvents();
    // The state before any edit, which the undo below has to restore byte for byte.
    const QByteArray opened = Bytes(doc);
    EXPECT_FALSE(s.frame->Action(ID_EDIT_ANNULER_ZIZARIR)->isEnabled());
    EXPECT_FALSE(s.frame->Action(ID_EDIT_RETABLIR_ZIZARIR)->isEnabled());
    // Alignment needs a selection, and none has been made yet.
    EXPECT_FALSE(s.frame->Action(ID_ALIGN_HAUT)->isEnabled());

    // The ribbon's shortcuts act in the active main window.
    s.frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.frame.get()));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(view->m_lstSelection.size(), 2);
    EXPECT_TRUE(s.frame->Action(ID_ALIGN_HAUT)->isEnabled());
    EXPECT_TRUE(s.frame->Action(ID_PREMIER)->isEnabled());

    // The sample entities stand side by side at x = 20 and x = 220: centred on the first.
    s.frame->Action(ID_ALIGN_CENTRE_X)->trigger();
    QCoreApplication::processEvents();
    QList<int> centres;
    // The type is a set of bits, so testing the entity bit leaves out the texts and other objects
    // in the same list.
    for (CDrawObj* e : doc->m_objets)
        if (e->GetType() & DrawType::Entite)
            centres.append(e->GetRect(view).CenterPoint().x);
    ASSERT_EQ(centres.size(), 2);
    EXPECT_EQ(centres.at(0), centres.at(1));
    const QByteArray aligned = Bytes(doc);
    // FirstDifference gives -1 when the two byte arrays are equal. Here the alignment must have
    // changed the model, or the undo check below would prove nothing.
    EXPECT_NE(FirstDifference(aligned, opened), -1);
    EXPECT_TRUE(s.frame->Action(ID_EDIT_ANNULER_ZIZARIR)->isEnabled());

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(FirstDifference(Bytes(doc), opened), -1);
    EXPECT_TRUE(s.frame->Action(ID_EDIT_RETABLIR_ZIZARIR)->isEnabled());
    EXPECT_FALSE(s.frame->Action(ID_ALIGN_HAUT)->isEnabled()) << "undo empties the selection";

    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Redo must bring back exactly the aligned state, and with nothing more to redo the command
    // goes off again.
    EXPECT_EQ(FirstDifference(Bytes(doc), aligned), -1);
    EXPECT_FALSE(s.frame->Action(ID_EDIT_RETABLIR_ZIZARIR)->isEnabled());
}

TEST(EditionCommands, InvertSelectionIsEnabledOnlyWithASelection)
{
    using namespace cmd;
    ShellFixture s;
    CZizarirDoc* doc = OpenClientAndProduit(s);
    ASSERT_NE(doc, nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    QAction* invert = s.frame->Action(ID_SELECT_INVERT);
    QCoreApplication::processEvents();
    EXPECT_FALSE(invert->isEnabled()) << "nothing is selected";

    s.frame->Action(ID_SELECT_ALL)->trigger();
    QCoreApplication::processEvents();
    // Both entities must be selected first, otherwise inverting would leave some of them selected
    // and the check for an empty selection would not hold.
    ASSERT_EQ(view->m_lstSelection.size(), 2);
    EXPECT_TRUE(invert->isEnabled());

    // Inverting everything selects nothing, and the command is off again.
    invert->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->m_lstSelection.isEmpty());
    EXPECT_FALSE(invert->isEnabled());
}

TEST(EditionCommands, UndoFollowsAChangeTakenWithoutAGestureInTheWindow)
{
    using namespace cmd;
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    QCoreApplication::processEvents();
    QAction* undo = s.frame->Action(ID_EDIT_ANNULER_ZIZARIR);
    ASSERT_FALSE(undo->isEnabled());
    // As a dialog that records its own undo step does (the custom database profile).
    doc->m_settings.FormatSGBD = doc->m_settings.FormatSGBD == SGBD_MYSQL ? SGBD_ORACLE : SGBD_MYSQL;
    doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
    // No events are processed before this check, so the commit itself has to refresh the ribbon;
    // there is no mouse or key gesture in the window to do it.
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(s.frame->Action(ID_EDIT_RETABLIR_ZIZARIR)->isEnabled());
}

TEST(EditionCommands, TheOtherClipboardKeysThePaneKeysAndTheEditionMenu)
{
    using namespace cmd;
    ShellFixture s;
    CZizarirDoc* doc = OpenClientAndProduit(s);
    ASSERT_NE(doc, nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    s.frame->show();
    s.frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.frame.get()));
    view->setFocus();
    // The clipboard is shared beyond this test, so it is emptied first: CanPaste can then be true
    // only through the copy made here.
    QGuiApplication::clipboard()->clear();
    // Counts the entities afresh on each call, so the steps can be followed by number: 2 at first,
    // 4 after the paste, 2 after the undo, 0 after the cut and 2 after the second undo.
    const auto entities = [doc] {
        int n = 0;
        for (CDrawObj* e : doc->m_objets)
            n += (e->GetType() & DrawType::Entite) != 0;
        return n;
    };

    // Ctrl+Insert copies, Shift+Insert pastes, Alt+Backspace undoes, Shift+Delete cuts.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CZizarirView::CanPaste());
    QTest::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(entities(), 4);
    QTest::keyClick(view, Qt::Key_Backspace, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(entities(), 2);
    // Selects again before the cut, because undoing the paste empties the selection.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(entities(), 0);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(entities(), 2);

    // F6 goes round the window and the panes shown, Shift+F6 back.
    view->setFocus();
    QList<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
        // The key goes to whichever widget has the focus now, since each press moves it. Four
        // presses visit the three panes and come back to the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        visited.append(QApplication::focusWidget());
    }
    EXPECT_TRUE(s.frame->MldPane()->isAncestorOf(visited.at(0)));
    EXPECT_TRUE(s.frame->SqlPane()->isAncestorOf(visited.at(1)));
    EXPECT_TRUE(s.frame->PropertiesPane()->isAncestorOf(visited.at(2)));
    EXPECT_TRUE(view == visited.at(3) || view->isAncestorOf(visited.at(3)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    // Going back from the window reaches the last pane of the round, not the first.
    EXPECT_TRUE(s.frame->PropertiesPane()->isAncestorOf(QApplication::focusWidget()));

    // The "Edition" menu: from the keyboard, never from the right button.
    view->setFocus();
    // With a selection, Couper and Copier can be enabled; Coller depends on the clipboard, still
    // filled by the cut above.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // Searches again on each call, so it sees a menu that has just been created or destroyed.
    const auto menus = [view] { return view->findChildren<QMenu*>(QStringLiteral("menuEdition")); };
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(view->viewport(), &byMouse);
    EXPECT_TRUE(menus().isEmpty());
    // Same position as the mouse event, with the reason alone changed, so the reason decides
    // whether the menu opens.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(view->viewport(), &byKey);
    ASSERT_EQ(menus().size(), 1);
    QMenu* menu = menus().first();
    QStringList texts;
    // A disabled entry would get " (grisé)" after its shortcut, so the expected list, which has
    // none, also proves that all three are enabled.
    for (QAction* a : menu->actions())
        texts.append(a->text() + QLatin1Char('\t') + a->shortcut().toString() +
                     (a->isEnabled() ? QString() : QStringLiteral(" (grisé)")));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Couper\tCtrl+X"), QStringLiteral("C&opier\tCtrl+C"),
                                  QStringLiteral("Co&ller\tCtrl+V")}));
    menu->actions().at(0)->trigger(); // Couper
    menu->close();
    // Lets the closed menu be deleted, so that the search after Shift+F10 finds a single menu, the
    // new one.
    QCoreApplication::processEvents();
    EXPECT_EQ(entities(), 0);
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(menus().size(), 1);
    EXPECT_FALSE(menus().first()->actions().at(0)->isEnabled()) << "nothing selected to cut";
    // Coller stays enabled with an empty selection because Couper has just put the two entities on
    // the clipboard.
    EXPECT_TRUE(menus().first()->actions().at(2)->isEnabled());
    menus().first()->close();
    // Leaves the clipboard empty, so that nothing copied here reaches a later test.
    QGuiApplication::clipboard()->clear();
}
