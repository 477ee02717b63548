// The "Vue" button of a window: between the global view and the urbanisation views chosen
// for that window, greyed in a model without views.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/action_table.h"
#include "support/run_command.h"
#include "model/draw_kinds.h"
#include "model/services/document_services.h"
#include "model/une_vue_urbanisme.h"
#include "shapes/draw_prof.h"
#include "shapes/draw_rectangle.h"
#include "support/fake_dialogs.h"
#include "view_fixture.h"

TEST_F(ViewTest, VueButtonTogglesTheGlobalViewOnlyWhenTheModelHasViews)
{
    QSignalSpy spy(view, &CZizarirView::viewMaskChanged);
    view->m_nMasqueVues = 1;
    EXPECT_TRUE(RunViewCommand(view, cmd::ID_EDIT_VUE_ACTIVE));
    EXPECT_EQ(view->m_nMasqueVues, 1);
    EXPECT_EQ(spy.size(), 0);

    auto* vue = new CUneVueUrbanisme;
    vue->nNumero = 2;
    vue->strNom = QStringLiteral("Ventes");
    doc.m_vuesUrbanisme.append(vue);
    doc.m_nVueMax = 2;
    // Only the client is in view 2.
    client->m_nMasqueVues = 1 << 2;
    const QImage all = Grab(view);

    // Mask 0 still shows every element; a second use brings the global bit back.
    const int masks[] = {0, 1};
    for (const int mask : masks) {
        RunViewCommand(view, cmd::ID_EDIT_VUE_ACTIVE);
        EXPECT_EQ(view->m_nMasqueVues, mask);
        EXPECT_EQ(Grab(view), all) << mask;
    }
    EXPECT_EQ(spy.size(), 2);

    // With view 2 chosen, the button adds and removes the other elements.
    view->m_nMasqueVues = 1 << 2;
    const QImage only = Grab(view, QStringLiteral("vue_2_seule"));
    EXPECT_NE(only, all);
    RunViewCommand(view, cmd::ID_EDIT_VUE_ACTIVE);
    EXPECT_EQ(Grab(view), all);
    RunViewCommand(view, cmd::ID_EDIT_VUE_ACTIVE);
    EXPECT_EQ(Grab(view), only);
}

TEST(PresenterFigure, ARightClickOnItOpensItsViewsOnlyAmongFiguresAndWithViews)
{
    FakeDialogService dialogs;
    DocumentServices services;
    services.dialogs = &dialogs;
    CZizarirDoc doc(services);
    doc.ResetSettings();
    CZizarirView view(&doc);
    ShowWindow(doc, view);
    auto* figure = new CDrawProf(&doc, CRect(100, 100, 100, 100), &view);
    doc.AddObject(figure);
    auto* box = new CDrawRectangle(&doc, CRect(400, 100, 480, 160));
    doc.AddObject(box);
    view.m_lstSelection = {figure};

    // Without a view to join, the click is the pan's.
    EXPECT_FALSE(view.ShowElementMenu(figure, CPoint(110, 110)));
    auto* vue = new CUneVueUrbanisme;
    vue->nNumero = 1;
    vue->strNom = QStringLiteral("Ventes");
    doc.m_vuesUrbanisme.append(vue);
    // Another kind of element selected beside it: no dialog either.
    view.m_lstSelection = {figure, box};
    EXPECT_FALSE(view.ShowElementMenu(figure, CPoint(110, 110)));
    EXPECT_TRUE(dialogs.requests.isEmpty());

    view.m_lstSelection = {figure};
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(view.ShowElementMenu(figure, CPoint(110, 110)));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.first().element, figure);
    EXPECT_EQ(dialogs.requests.first().categoryMask, DrawType::Prof);
    EXPECT_TRUE(doc.IsModified());
    // Cancel: taken, nothing more.
    dialogs.confirm = false;
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(view.ShowElementMenu(figure, CPoint(110, 110)));
    EXPECT_FALSE(doc.IsModified());
    view.m_lstSelection.clear();
    doc.DetachView(&view);
}
