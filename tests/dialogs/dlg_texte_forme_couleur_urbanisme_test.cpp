// The quick colours dialog: a fill picked on one entity goes to every selected entity,
// the double-clicked entity's outline flag with it, memberships untouched unless toggled;
// the presentations offer one or two colours; Cancel writes nothing.
#include <QApplication>
#include <QTimer>

#include "dialog_fixture.h"
#include "dialogs/color_button_zizarir.h"
#include "dialogs/dlg_texte_forme_couleur_urbanisme.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "mcd/draw_entite.h"
#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "model/une_vue_urbanisme.h"
#include "widgets/color_popup_menu.h"

namespace {

// The document holds three entities, the first two of them selected. The dialog is opened on one
// of the pair, and the third serves as a control that no change may reach. The tests pick colours
// and toggle views through the dialog's own buttons, then read the entities or compare the model's
// bytes.
class QuickColoursTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Steps of 150 with a width of 100 keep the entities apart: they start at 10, 160 and 310.
        for (int i = 0; i < 3; ++i)
            entites.push_back(AddNewEntite(t.doc, &t.view, CRect(10 + 150 * i, 10, 110 + 150 * i, 60)));
        for (int i = 0; i < 2; ++i)
            t.view.m_lstSelection.append(entites[std::size_t(i)]);
        auto* vue = new CUneVueUrbanisme;
        vue->nNumero = 3;
        vue->strNom = QStringLiteral("Ventes");
        t.doc.m_vuesUrbanisme.append(vue);
        // Gives the second entity a membership in bit 5, while the view added above has number 3.
        // This bit has to survive whatever the dialog does to the other one.
        entites[1]->m_nMasqueVues = 1 << 5;
        // The prepared model is recorded first, then the flag is cleared, so that later changes
        // are measured from this state.
        t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        t.doc.SetModifiedFlag(false);
    }

    // Kept in order of creation: 0 and 1 are selected, 2 is not. Nothing in the fixture deletes
    // them through these pointers.
    std::vector<CDrawEntite*> entites;
};

TEST_F(QuickColoursTest, AFillPickedGoesToEverySelectedEntity)
{
    // Only the first entity's outline flag is cleared, so finding 0 on the second one proves that
    // the flag was carried over with the fill.
    entites[0]->m_bCouleurDoc[CDrawObj::PenMCD] = 0;
    CDlgTexteFormeCouleurUrbanisme dialog(&t.view, entites[0], DrawType::Entite);
    dialog.show();
    ASSERT_TRUE(dialog.ColourButton()->isVisible());
    EXPECT_TRUE(dialog.ColourButton()->IsTwoColours());
    dialog.ColourButton()->OpenPopup(1);
    dialog.ColourButton()->Popup()->Pick(RGB(200, 10, 10));
    Press(dialog, true);

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entites[std::size_t(i)]->GetFillColour(&t.view, false), RGB(200, 10, 10)) << i;
        // A flag of 0 goes with a colour of the entity's own. The entity left out keeps 1.
        EXPECT_EQ(entites[std::size_t(i)]->m_bCouleurDoc[CDrawObj::FillMCD], 0) << i;
        EXPECT_EQ(entites[std::size_t(i)]->m_bCouleurDoc[CDrawObj::PenMCD], 0) << i;
    }
    // Not selected: untouched.
    EXPECT_EQ(entites[2]->m_bCouleurDoc[CDrawObj::FillMCD], 1);
    // No view toggled: masks unchanged.
    EXPECT_EQ(entites[1]->m_nMasqueVues, 1 << 5);
    EXPECT_TRUE(t.doc.IsModified());
}

TEST_F(QuickColoursTest, ThePresentationDecidesTheColoursOffered)
{
    struct Case {
        int uml, mld;
        bool two;
    };
    // UML keeps the two colours of the default presentation, while MLD offers a single one.
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {0, 1, false}};
    for (const Case& c : cases) {
        t.view.m_bUML = c.uml;
        t.view.m_bMLD = c.mld;
        CDlgTexteFormeCouleurUrbanisme dialog(&t.view, entites[0], DrawType::Entite);
        dialog.show();
        EXPECT_TRUE(dialog.ColourButton()->isVisible());
        EXPECT_EQ(dialog.ColourButton()->IsTwoColours(), c.two) << c.uml << c.mld;
        dialog.reject();
    }
}

TEST_F(QuickColoursTest, CancelLeavesTheModelAsItWas)
{
    const QByteArray before = ModelBytes();
    CDlgTexteFormeCouleurUrbanisme dialog(&t.view, entites[0], DrawType::Entite);
    dialog.show();
    dialog.ColourButton()->OpenPopup(0);
    dialog.ColourButton()->Popup()->Pick(RGB(0, 0, 255));
    // A view is toggled as well as a colour picked, so the comparison covers both kinds of change.
    dialog.UrbanisationButton()->ToggleView(0);
    Press(dialog, false);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_FALSE(t.doc.IsModified());
}

TEST_F(QuickColoursTest, TheServiceAppliesItAndLeavesTheUndoStepToTheCaller)
{
    CDialogServiceZizarir service;
    const qsizetype undo = t.doc.m_undoStack.size();
    // The real service's modal dialog, answered once it is up.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDlgTexteFormeCouleurUrbanisme*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The argument is the place in the list of views, not the view's number. Place 0 holds
        // view number 3, which is why bit 3 is expected below.
        dialog->UrbanisationButton()->ToggleView(0);
        dialog->ColourButton()->OpenPopup(0);
        dialog->ColourButton()->Popup()->Pick(RGB(10, 200, 10));
        dialog->accept();
    });
    ASSERT_TRUE(service.EditColoursAndViews(&t.view, entites[1], DrawType::Entite, 205));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entites[std::size_t(i)]->GetFillColour(&t.view, false), RGB(10, 200, 10)) << i;
        // The pick made with argument 0 sets the first and second fill to the same colour.
        EXPECT_EQ(entites[std::size_t(i)]->GetFill2Colour(&t.view, false), RGB(10, 200, 10)) << i;
        EXPECT_TRUE(entites[std::size_t(i)]->m_nMasqueVues & (1 << 3)) << i;
    }
    // The toggle adds to the mask and does not replace it: 8 for view 3 joins the 32 already
    // there, giving 40.
    EXPECT_EQ(entites[1]->m_nMasqueVues, (1 << 3) | (1 << 5));
    // The entity's double click records the one step (its model-changed notice).
    EXPECT_EQ(t.doc.m_undoStack.size(), undo);
}

} // namespace
