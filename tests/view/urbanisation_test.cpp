// The "Vue" button of a window: between the global view and the urbanisation views chosen
// for that window, greyed in a model without views.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/action_table.h"
#include "model/une_vue_urbanisme.h"
#include "view_fixture.h"

TEST_F(ViewTest, VueButtonTogglesTheGlobalViewOnlyWhenTheModelHasViews)
{
    QSignalSpy spy(view, &CZizarirView::viewMaskChanged);
    view->m_nMasqueVues = 1;
    EXPECT_TRUE(view->OnCommand(cmd::ID_EDIT_VUE_ACTIVE));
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
        view->OnCommand(cmd::ID_EDIT_VUE_ACTIVE);
        EXPECT_EQ(view->m_nMasqueVues, mask);
        EXPECT_EQ(Grab(view), all) << mask;
    }
    EXPECT_EQ(spy.size(), 2);

    // With view 2 chosen, the button adds and removes the other elements.
    view->m_nMasqueVues = 1 << 2;
    const QImage only = Grab(view, QStringLiteral("vue_2_seule"));
    EXPECT_NE(only, all);
    view->OnCommand(cmd::ID_EDIT_VUE_ACTIVE);
    EXPECT_EQ(Grab(view), all);
    view->OnCommand(cmd::ID_EDIT_VUE_ACTIVE);
    EXPECT_EQ(Grab(view), only);
}
