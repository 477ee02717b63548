// A window whose UML and MLD flags are both set (a window record can carry them): the
// ribbon ticks one presentation, and the element dialog and the quick colours dialog edit
// the colours of that same presentation.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include "app/action_table.h"
#include "widgets/color_popup_menu.h"
#include "dialogs/color_button_zizarir.h"
#include "dialogs/dlg_texte_forme_couleur_urbanisme.h"
#include "dialogs/entite_relation_dlg.h"
#include "model/draw_kinds.h"
#include "view/zizarir_view.h"
#include "shell_fixture.h"

namespace {

void PickFillAndConfirm(QDialog& dialog, CMFCColorButtonZizarir* button, COLORREF colour)
{
    // show() returns at once where exec() would block, and the dialog has to be on screen because
    // a child of a hidden dialog does not count as visible.
    dialog.show();
    ASSERT_TRUE(button->isVisible());
    button->OpenPopup(0);
    button->Popup()->Pick(colour);
    // The button is looked up by object name and really clicked, so the colour is stored through
    // the dialog's own confirmation.
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace

TEST(Presentation, AWindowWithBothFlagsIsTheSamePresentationForTheRibbonAndTheDialogs)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    // The flags are written straight into the view, so UpdateActions has to run before the
    // ribbon's ticks are read.
    view->m_bUML = 1;
    view->m_bMLD = 1;
    s.frame->UpdateActions();
    EXPECT_TRUE(s.frame->Action(cmd::ID_UML)->isChecked());
    EXPECT_FALSE(s.frame->Action(cmd::ID_MLD)->isChecked());
    EXPECT_FALSE(s.frame->Action(cmd::ID_MCD)->isChecked());

    CDrawObj* entity = nullptr;
    for (CDrawObj* e : doc->m_objets)
        if (e->GetType() == DrawType::Entite)
            entity = e;
    ASSERT_NE(entity, nullptr);
    view->m_lstSelection = {entity};

    const auto expectUmlFill = [&](COLORREF colour) {
        // The picked colour clears the flag of its own presentation only; the other two must keep
        // 1.
        EXPECT_EQ(entity->m_bCouleurDoc[CDrawObj::FillUML], 0);
        EXPECT_EQ(entity->m_logbrushUML.lbColor, colour);
        EXPECT_EQ(entity->m_bCouleurDoc[CDrawObj::FillMLD], 1);
        EXPECT_EQ(entity->m_bCouleurDoc[CDrawObj::FillMCD], 1);
    };
    {
        CDlgTexteFormeCouleurUrbanisme dialog(view, entity, DrawType::Entite);
        PickFillAndConfirm(dialog, dialog.ColourButton(), RGB(200, 10, 10));
        // Both dialogs share one lambda, so the trace tells which of them a failure belongs to.
        SCOPED_TRACE("quick colours");
        expectUmlFill(RGB(200, 10, 10));
    }
    // Back to 1, so that the 0 expected next can come only from the entity dialog. The second
    // colour differs as well, or the first one left in place would pass.
    entity->m_bCouleurDoc[CDrawObj::FillUML] = 1;
    {
        CEntiteDlg dialog(view, entity, nullptr);
        PickFillAndConfirm(dialog, dialog.ColourButton(), RGB(10, 200, 10));
        SCOPED_TRACE("entity dialog");
        expectUmlFill(RGB(10, 200, 10));
    }
}
