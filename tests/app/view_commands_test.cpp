// The ribbon's view commands reach the active diagram window, and the ribbon follows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QImage>
#include <QSlider>

#include "app/action_table.h"
#include "app/ribbon_bar.h"
#include "shell_fixture.h"

TEST(ViewCommands, ZoomAndPresentationCommandsActOnTheActiveWindowOnly)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    // Kept because ActiveFrame() returns another window once the second one opens.
    CZizarirView* first = s.docs->ActiveFrame()->View();
    QSlider* slider = s.frame->RibbonBar()->ZoomSlider();
    EXPECT_TRUE(slider->isEnabled());

    s.frame->Action(cmd::ID_ZOOM_150)->trigger();
    s.frame->Action(cmd::ID_MLD)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->Zoom(), 150);
    EXPECT_EQ(first->m_bMLD, 1);
    EXPECT_EQ(slider->value(), 150);
    EXPECT_EQ(s.frame->RibbonBar()->ZoomLabel()->text(), QStringLiteral("Zoom : 150%"));
    EXPECT_TRUE(s.frame->Action(cmd::ID_MLD)->isChecked());
    EXPECT_FALSE(s.frame->Action(cmd::ID_MCD)->isChecked());
    // The MLD command also leaves its standard variant checked.
    EXPECT_TRUE(s.frame->Action(cmd::ID_MLD_STANDARD)->isChecked());

    // A second window of the document: its own zoom and presentation, numbered titles.
    CChildFrame* second = s.docs->OnNewViewWindow(false);
    ASSERT_NE(second, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(second->View()->Zoom(), 100); // the zoom the model was read with
    s.frame->Action(cmd::ID_ZOOM_50)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(second->View()->Zoom(), 50);
    EXPECT_EQ(first->Zoom(), 150);
    EXPECT_EQ(slider->value(), 50);
    // The presentation belongs to the view: the first window was switched to MLD, yet the second
    // still shows MCD.
    EXPECT_TRUE(s.frame->Action(cmd::ID_MCD)->isChecked());
    // The first window was opened alone; it takes the suffix ":1" now that the model has two.
    EXPECT_EQ(s.docs->FramesOf(doc).at(0)->windowTitle(), QStringLiteral("a.duz:1"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("a.duz:2"));

    // The slider zooms the active window; bringing the first forward shows its zoom.
    slider->setValue(80);
    EXPECT_EQ(second->View()->Zoom(), 80);
    // The slider and the actions are read without pumping events, so the ribbon must follow the
    // activation at once.
    s.frame->MdiArea()->setActiveSubWindow(s.docs->FramesOf(doc).at(0));
    EXPECT_EQ(slider->value(), 150);
    EXPECT_TRUE(s.frame->Action(cmd::ID_MLD)->isChecked());
}

TEST(ViewCommands, GridCommandsToggleTheSnapAndTheDrawnGrid)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    doc->m_bAfficherGrille = 0;
    doc->m_bMagnetisme = 0;
    // Cleared so that the modified flag seen later can only come from the grid command.
    doc->SetModifiedFlag(false);
    // The fields were set directly, not through commands, so the actions are brought in line by
    // hand.
    s.frame->UpdateActions();
    QAction* snap = s.frame->Action(cmd::ID_ACTIVER_GRILLE);
    QAction* drawn = s.frame->Action(cmd::ID_AFFICHER_GRILLE);
    ASSERT_TRUE(snap->isEnabled());
    EXPECT_EQ(snap->text(), QStringLiteral("Activer grille"));
    EXPECT_EQ(drawn->text(), QStringLiteral("Afficher grille"));
    EXPECT_FALSE(drawn->isChecked());
    view->resize(400, 300);
    // Reference picture with the grid off. It must differ once the grid is drawn and match exactly
    // at the end. The view was given a fixed size first so that the pictures can be compared.
    const QImage before = view->viewport()->grab().toImage();

    drawn->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_bAfficherGrille, 1);
    EXPECT_TRUE(drawn->isChecked());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(view->viewport()->grab().toImage(), before);

    snap->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_bMagnetisme, 1);
    EXPECT_TRUE(snap->isChecked());
    // "Désactiver la grille" and "Activer grille" say the same of the snap.
    EXPECT_TRUE(s.frame->Action(cmd::ID_GRILLE_0)->isEnabled());
    snap->trigger();
    // Both are switched off again, so the final picture shows that neither command leaves a trace
    // in the view.
    drawn->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_bMagnetisme, 0);
    EXPECT_EQ(doc->m_bAfficherGrille, 0);
    EXPECT_FALSE(snap->isChecked());
    EXPECT_FALSE(drawn->isChecked());
    EXPECT_EQ(view->viewport()->grab().toImage(), before);
}

namespace {

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 for any other.
        paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the widget still paints.
        return false;
    }
};

} // namespace

TEST(ViewCommands, TheDrawnGridShowsInEveryWindowOfTheModelAtOnce)
{
    ShellFixture s;
    // Room for two windows side by side.
    s.frame->showNormal();
    s.frame->resize(1600, 1100);
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    CChildFrame* first = s.docs->ActiveFrame();
    CChildFrame* second = s.docs->OnNewViewWindow(false);
    ASSERT_NE(second, nullptr);
    // Tiled so that neither window covers the other; a fully covered one might receive no paint
    // events.
    s.frame->MdiArea()->tileSubWindows();
    // The command will act on the second window while the first is watched.
    s.frame->MdiArea()->setActiveSubWindow(second);
    doc->m_bAfficherGrille = 0;
    // Paints still pending from opening and tiling are handled here, before the counter is
    // installed. Otherwise they would be counted and the test could pass without the command
    // repainting anything.
    QCoreApplication::processEvents();

    PaintCounter counter;
    first->View()->viewport()->installEventFilter(&counter);
    s.frame->Action(cmd::ID_AFFICHER_GRILLE)->trigger();
    QCoreApplication::processEvents();
    first->View()->viewport()->removeEventFilter(&counter);
    EXPECT_EQ(doc->m_bAfficherGrille, 1);
    // The window that did not give the command painted itself again, with the grid.
    EXPECT_GT(counter.paints, 0);
}
