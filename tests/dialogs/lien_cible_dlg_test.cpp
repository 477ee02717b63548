// The target mark of CIF and constraint links: offered where it means something, and held
// by one link of a single-target CIF or of an inclusion constraint.
#include <QCheckBox>

#include "dialogs/lien_autres_dlg.h"
#include "link_test_model.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"

namespace {

class LienCibleDlgTest : public LinkDialogTest {
protected:
    // The CIF and the constraint dialogs give their target box the same object name, so one lookup
    // serves both. It yields null if that name changes.
    static QCheckBox* Cible(QDialog& dialog) { return dialog.findChild<QCheckBox*>(QStringLiteral("cible")); }
};

TEST_F(LienCibleDlgTest, InclusionConstraintHasOneTargetAssociationLink)
{
    CDrawContrainte* constraint = AddNewContrainte(t.doc, &t.view, CPoint(200, 0));
    AddAttribute(constraint, QString());
    CDrawRelation* first = Relation(100);
    CDrawRelation* second = Relation(300);
    CDrawEntite* pivot = Entity(0);
    Link(first, pivot);
    Link(second, Entity(400));
    auto* toFirst = Link<CDrawArcContrainte>(constraint, first);
    auto* toSecond = Link<CDrawArcContrainte>(constraint, second);
    auto* toEntity = Link<CDrawArcContrainte>(constraint, pivot);
    ASSERT_NE(toEntity, nullptr);
    // The association linked first holds the mark from the start; the first two cases below depend
    // on it.
    ASSERT_EQ(Item(toFirst, PARAM_CIF)->bCible, 1);

    struct Case {
        const char* name;
        CDrawArc* link;
        int type;
        bool shown, checked, enabled;
    };
    // For an inclusion, the marked link shows a ticked and locked box, the other association a
    // free one, and the entity link none. With another constraint type, even the association link
    // that had a box loses it.
    const Case cases[] = {
        {"target link", toFirst, CONTRAINTE_I, true, true, false},
        {"other association link", toSecond, CONTRAINTE_I, true, false, true},
        {"entity link", toEntity, CONTRAINTE_I, false, false, true},
        {"not an inclusion", toSecond, CONTRAINTE_X, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is written to the one shared constraint, so it carries over from case to case.
        // The last case leaves CONTRAINTE_X behind, which is why the inclusion type is set again
        // after the loop.
        constraint->GetBodyText()->lstParametres.first()->nTypeContrainte = c.type;
        Settle();
        CLienContrainteDlg dialog(&t.view, c.link);
        dialog.show();
        EXPECT_EQ(Cible(dialog)->isVisible(), c.shown);
        // The checked and enabled columns are read only for a visible box; in the hidden rows
        // their values play no part.
        if (c.shown) {
            EXPECT_EQ(Cible(dialog)->isChecked(), c.checked);
            EXPECT_EQ(Cible(dialog)->isEnabled(), c.enabled);
        }
        dialog.reject();
    }

    constraint->GetBodyText()->lstParametres.first()->nTypeContrainte = CONTRAINTE_I;
    Settle();
    CLienContrainteDlg dialog(&t.view, toSecond);
    dialog.show();
    Click(Cible(dialog));
    ClickOk(dialog);
    EXPECT_EQ(Item(toSecond, PARAM_CIF)->bCible, 1);
    // Ticking the box on the second link takes the mark off the first, so the constraint still has
    // one target.
    EXPECT_EQ(Item(toFirst, PARAM_CIF)->bCible, 0);
}

TEST_F(LienCibleDlgTest, SingleTargetCifMovesItsTarget)
{
    CDrawEntite* e1 = Entity(0);
    CDrawEntite* e2 = Entity(200);
    CDrawRelation* asso = Relation(200);
    Link(asso, e1);
    Link(asso, e2);
    Link(asso, Entity(400));
    CDrawCif* cif = AddNewCif(t.doc, &t.view, CPoint(300, 0));
    auto* toAsso = Link<CDrawArcCif>(cif, asso);
    auto* toE1 = Link<CDrawArcCif>(cif, e1);
    auto* toE2 = Link<CDrawArcCif>(cif, e2);
    // Of the two entity links, the one made first is the target, and the second starts without the
    // mark.
    ASSERT_EQ(Item(toE1, PARAM_CIF)->bCible, 1);
    ASSERT_EQ(Item(toE2, PARAM_CIF)->bCible, 0);
    Settle();

    {
        CLienCifDlg dialog(&t.view, toAsso);
        dialog.show();
        // The link to the association itself offers no target box; the choice lies between the
        // entity links.
        EXPECT_FALSE(Cible(dialog)->isVisible());
        dialog.reject();
    }
    {
        CLienCifDlg dialog(&t.view, toE1);
        dialog.show();
        EXPECT_TRUE(Cible(dialog)->isChecked());
        // Locked on the current target, so the CIF cannot be left without one from this dialog.
        EXPECT_FALSE(Cible(dialog)->isEnabled());
        dialog.reject();
    }
    CLienCifDlg dialog(&t.view, toE2);
    dialog.show();
    // A click on a disabled box does nothing, so the test stops here rather than fail later on
    // marks that did not move.
    ASSERT_TRUE(Cible(dialog)->isEnabled());
    Click(Cible(dialog));
    ClickOk(dialog);
    EXPECT_EQ(Item(toE2, PARAM_CIF)->bCible, 1);
    EXPECT_EQ(Item(toE1, PARAM_CIF)->bCible, 0);
}

} // namespace
