// The leg dialog and the leg menu: which cardinalities the association allows, free
// cardinalities, "Récup clé" between two (0,1) legs, the role and correspondence-table
// questions, UML multiplicities, and OK and Cancel.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "dialogs/lien_dlg.h"
#include "link_test_model.h"
#include "mcd/leg_rules.h"
#include "mcd/draw_arc_cif.h"
#include "widgets/info_bulle.h"

namespace {

// Starts each test with one association and two legs, to entities a and b. Most tests open the
// dialog on legA and use legB as the opposite leg, whose cardinality decides what legA may take.
// An untouched leg is (0,n), the value that the refused inputs must leave in place.
class LienDlgTest : public LinkDialogTest {
protected:
    // Table-driven tests also call this at the top of a pass. It then draws new elements and
    // repoints the members, so an item or leg pointer kept from an earlier pass must not be used
    // again.
    void SetUp() override
    {
        LinkDialogTest::SetUp();
        a = Entity(0);
        b = Entity(300);
        asso = Relation(200);
        legA = Link(asso, a);
        legB = Link(asso, b);
    }

    // Gives null for an unknown object name or a wrong widget class, and the callers do not test
    // for it.
    template <typename W>
    static W* Field(QDialog& dialog, const char* name)
    {
        return dialog.findChild<W*>(QString::fromLatin1(name));
    }

    // Counts each id in the closed range as a (1,1) choice. The ids of the (1,1) variants must
    // therefore stay next to each other, with no other leg command placed between them.
    static bool HasOneOne(const QList<LinkMenuItem>& items)
    {
        for (const LinkMenuItem& item : items)
            if (item.id >= ID_ARC_CARD_11 && item.id <= ID_ARC_CARD_11U)
                return true;
        return false;
    }

    CDrawEntite* a = nullptr;
    CDrawEntite* b = nullptr;
    CDrawRelation* asso = nullptr;
    CDrawArc* legA = nullptr;
    CDrawArc* legB = nullptr;
};

// The same wording is expected from the information icon, from the refusal of a typed 1 and 1, and
// from the leg menu, so a change of text has to be made in all of them together.
const QString kDeuxUnUn = QStringLiteral("Une association ne peut pas avoir des cardinalités 1,1 de part et d'autre");
const QString kTableUnUn =
    QStringLiteral("Une association générant une table de correspondance ne peut pas avoir de cardinalité 1,1");

TEST_F(LienDlgTest, OneOneIsOfferedOnlyWhereTheAssociationAllowsIt)
{
    struct Case {
        const char* name;
        int own;          // code of the leg opened
        int other;        // code of the association's other leg
        bool attributes;  // the association carries attributes
        bool table;       // "Générer une table de correspondance dans le MLD"
        bool allowed;     // "1,1" enabled in the dialog
        QString tip;      // the information icon's text; empty: hidden
    };
    // A (1,1) on the opposite leg blocks the choice, yet when both legs are (1,1) already it stays
    // enabled, so that opening such a leg does not lose its own value. Attributes and the
    // correspondence table each block it alone, even with two (0,n) legs.
    const Case cases[] = {
        {"free association", CARD_0_N, CARD_0_N, false, false, true, {}},
        {"other leg (1,1)", CARD_0_N, CARD_1_1, false, false, false, kDeuxUnUn},
        {"both legs (1,1)", CARD_1_1, CARD_1_1, false, false, true, {}},
        {"attributes", CARD_0_N, CARD_0_N, true, false, false, kTableUnUn},
        {"correspondence table", CARD_0_N, CARD_0_N, false, true, false, kTableUnUn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh association for each row; the attribute or table flag of one row would otherwise
        // change the answer for the next.
        SetUp();
        SetCardinalite(legA, c.own);
        SetCardinalite(legB, c.other);
        if (c.attributes)
            AddAttribute(asso, QStringLiteral("date"));
        asso->bTableCorrespondance = c.table;
        Settle();

        CLienDlg dialog(&t.view, legA, nullptr);
        dialog.show();
        EXPECT_EQ(Field<QRadioButton>(dialog, "card11")->isEnabled(), c.allowed);
        // The association's state restricts (1,1) only; the other three choices stay enabled in
        // each case.
        EXPECT_TRUE(Field<QRadioButton>(dialog, "card01")->isEnabled());
        EXPECT_TRUE(Field<QRadioButton>(dialog, "card0n")->isEnabled());
        EXPECT_TRUE(Field<QRadioButton>(dialog, "card1n")->isEnabled());
        auto* info = Field<QLabel>(dialog, "info");
        EXPECT_EQ(info->isVisible(), !c.tip.isEmpty());
        if (!c.tip.isEmpty()) {
            // The text is asked for only where a reason is expected, since the icon is hidden when
            // (1,1) is allowed.
            ASSERT_TRUE(dialog.InfoBulle().ShowTip(info));
            EXPECT_EQ(dialog.InfoBulle().ShownText(), c.tip);
        }
        // The menu offers (1,1) on the same terms, never on a leg already (1,1).
        EXPECT_EQ(HasOneOne(LegMenuItems(legA, false)), c.allowed && c.own != CARD_1_1);
        dialog.reject();
    }
}

TEST_F(LienDlgTest, FreeCardinalitiesAreReadAndChecked)
{
    struct Case {
        const char* name;
        bool uml;
        bool otherOneOne;
        QString min, max;
        QString refusal;  // empty: accepted
        int code;         // stored code
        QString storedMin, storedMax;
    };
    const QString maxMin = QStringLiteral("La cardinalité Max doit être supérieure ou égale à la cardinalité Min.");
    // A pair that matches a preset is stored as that preset with no texts: 1 and N become
    // CARD_1_N. Any other valid pair is stored as CARD_LIBRE with its cleaned texts, so " 2" and
    // "5 " give "2" and "5", and x as Min gives "0". In UML the star stands for many and is stored
    // as "n", while a typed n is refused. The refused rows expect the original CARD_0_N.
    const Case cases[] = {
        {"N is many", false, false, "1", "N", {}, CARD_1_N, "", ""},
        {"zero to one", false, false, "0", "1", {}, CARD_0_1, "", ""},
        {"one to one", false, false, "1", "1", {}, CARD_1_1, "", ""},
        {"zero to many", false, false, "0", "n", {}, CARD_0_N, "", ""},
        {"two to many stays free", false, false, "2", "n", {}, CARD_LIBRE, "2", "n"},
        {"letters read as zero", false, false, "x", "5", {}, CARD_LIBRE, "0", "5"},
        {"max below min", false, false, "3", "2", maxMin, CARD_0_N, "", ""},
        {"zero zero", false, false, "0", "0", QStringLiteral("Les cardinalités Min et Max sont incohérentes."),
         CARD_0_N, "", ""},
        {"one to one refused", false, true, "1", "1", kDeuxUnUn, CARD_0_N, "", ""},
        {"UML one to one refused", true, true, "1", "1",
         QStringLiteral("Une association ne peut pas avoir des cardinalités 1 de part et d'autre"), CARD_0_N, "", ""},
        {"UML star is many", true, false, "2", "*", {}, CARD_LIBRE, "2", "n"},
        {"UML n is no number", true, false, "1", "n", QStringLiteral("La cardinalité Max doit être un nombre ou « * »."),
         CARD_0_N, "", ""},
        {"a word as max", false, false, "0", "beaucoup",
         QStringLiteral("La cardinalité Max doit être un nombre ou « n »."), CARD_0_N, "", ""},
        {"no max", false, false, "1", "", QStringLiteral("La cardinalité Max doit être un nombre ou « n »."), CARD_0_N,
         "", ""},
        {"spaces around numbers", false, false, " 2", "5 ", {}, CARD_LIBRE, "2", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        t.view.m_bUML = c.uml;
        if (c.otherOneOne)
            SetCardinalite(legB, CARD_1_1);
        Settle();
        const QByteArray before = ModelBytes();

        CLienDlg dialog(&t.view, legA, c.uml ? legB : nullptr);
        dialog.show();
        // Min and Max are disabled until the free choice is selected.
        Click(Field<QRadioButton>(dialog, "cardLibre"));
        Field<QLineEdit>(dialog, "min")->setText(c.min);
        Field<QLineEdit>(dialog, "max")->setText(c.max);
        ClickOk(dialog);
        // A refusal gives exactly one message, keeps the dialog open and leaves the model byte for
        // byte as it was. The stored-value checks are then skipped.
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(t.prompt.messages, QStringList{c.refusal});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(ModelBytes(), before);
            dialog.reject();
            continue;
        }
        EXPECT_TRUE(t.prompt.messages.isEmpty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const CUnParametre* item = Item(legA, PARAM_CARDINALITE);
        EXPECT_EQ(item->nCardinalite, c.code);
        EXPECT_EQ(item->strCardMin, c.storedMin);
        EXPECT_EQ(item->strCardMax, c.storedMax);
    }
}

TEST_F(LienDlgTest, LeavingTheFreeFieldsNormalisesThem)
{
    Settle();
    CLienDlg dialog(&t.view, legA, nullptr);
    dialog.show();
    auto* min = Field<QLineEdit>(dialog, "min");
    auto* max = Field<QLineEdit>(dialog, "max");
    EXPECT_FALSE(min->isEnabled());
    Click(Field<QRadioButton>(dialog, "cardLibre"));
    ASSERT_TRUE(min->isEnabled());
    QTest::keyClicks(min, QStringLiteral("-2"));
    // The signal is emitted by hand because typing alone does not make the field lose focus, which
    // is when a user would trigger it.
    Q_EMIT min->editingFinished();
    // A negative number is not turned into a positive one or into zero: the field is emptied.
    EXPECT_EQ(min->text(), QString());
    QTest::keyClicks(max, QStringLiteral("N"));
    Q_EMIT max->editingFinished();
    EXPECT_EQ(max->text(), QStringLiteral("n"));
    // A word is kept for OK to refuse it; a negative number empties the field.
    QTest::keyClicks(max, QStringLiteral("7x"));
    Q_EMIT max->editingFinished();
    // The keys are added after the "n" already in the field, hence "n7x". The later steps use
    // setText, which replaces the content.
    EXPECT_EQ(max->text(), QStringLiteral("n7x"));
    max->setText(QStringLiteral(" 07"));
    Q_EMIT max->editingFinished();
    // The space and the leading zero both go, so " 07" becomes "7".
    EXPECT_EQ(max->text(), QStringLiteral("7"));
    max->setText(QStringLiteral("-3"));
    Q_EMIT max->editingFinished();
    EXPECT_EQ(max->text(), QString());
    // Emptying or rewriting a field does not move the selection to another cardinality.
    EXPECT_TRUE(Field<QRadioButton>(dialog, "cardLibre")->isChecked());
    dialog.reject();
}

TEST_F(LienDlgTest, UmlShowsManyAsStarAndStoresN)
{
    t.view.m_bUML = 1;
    CUnParametre* item = Item(legA, PARAM_CARDINALITE);
    // A free 2 to n, set directly in the model in its stored form, so that the dialog has to
    // convert it for display.
    item->nCardinalite = CARD_LIBRE;
    item->strCardMin = QStringLiteral("2");
    item->strCardMax = QStringLiteral("n");
    Settle();
    CLienDlg dialog(&t.view, legA, legB);
    dialog.show();
    EXPECT_EQ(Field<QRadioButton>(dialog, "card0n")->text(), QStringLiteral("*"));
    EXPECT_EQ(Field<QRadioButton>(dialog, "card01")->text(), QStringLiteral("0..1"));
    EXPECT_EQ(Field<QLineEdit>(dialog, "max")->text(), QStringLiteral("*"));
    // Only Min is edited. Max still shows the star, and OK must turn it back into "n" and not
    // store the star.
    Field<QLineEdit>(dialog, "min")->setText(QStringLiteral("3"));
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Read again after OK, so the check does not depend on OK keeping the same item object.
    item = Item(legA, PARAM_CARDINALITE);
    EXPECT_EQ(item->strCardMin, QStringLiteral("3"));
    EXPECT_EQ(item->strCardMax, QStringLiteral("n"));
}

TEST_F(LienDlgTest, RecupCleGoesToExactlyOneOfTwoZeroOneLegs)
{
    t.doc.m_settings.ProposerIndexCompose = 1;
    SetCardinalite(legA, CARD_0_1);
    SetCardinalite(legB, CARD_0_1);
    Settle();
    struct Step {
        bool tick;            // "Récup clé étrangère" ticked on leg A
        bool indexShown;      // the foreign-key options apply to leg A
        int recupA, recupB;   // stored afterwards
    };
    // The steps run on the same two legs, each starting from what the previous OK stored. After
    // each one exactly one leg has the mark: unticking it on leg A gives it to leg B instead of
    // leaving both at 0. The first step shows that an OK with the box unticked is enough to settle
    // it on leg B.
    const Step steps[] = {{false, true, 0, 1}, {true, false, 1, 0}, {false, true, 0, 1}};
    for (const Step& s : steps) {
        CLienDlg dialog(&t.view, legA, nullptr);
        dialog.show();
        auto* recup = Field<QCheckBox>(dialog, "recupCle");
        ASSERT_TRUE(recup->isVisible());
        EXPECT_EQ(recup->text(), QStringLiteral("Récup clé étrangère"));
        // Clicks only when the box differs from the wanted state, because a click on a box already
        // right would reverse it.
        if (recup->isChecked() != s.tick)
            Click(recup);
        // The foreign-key options appear on leg A exactly when its own box is unticked.
        EXPECT_EQ(Field<QGroupBox>(dialog, "indexGroup")->isVisible(), s.indexShown);
        ClickOk(dialog);
        EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->bRecupCle, s.recupA);
        EXPECT_EQ(Item(legB, PARAM_CARDINALITE)->bRecupCle, s.recupB);
    }
}

TEST_F(LienDlgTest, IndexNameOfSpacesIsRefusedOnlyWhereTheForeignKeyOptionsApply)
{
    t.doc.m_settings.ProposerIndexCompose = 1;
    struct Case {
        const char* name;
        int other;
        bool refused;
    };
    // Both rows hold the same index name of spaces. Facing (1,1) the options apply and OK refuses
    // the name; facing (0,n) they do not apply, so the bad name must not block the user.
    const Case cases[] = {{"(0,1) facing (1,1)", CARD_1_1, true}, {"(0,1) alone", CARD_0_N, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        t.doc.m_settings.ProposerIndexCompose = 1;
        SetCardinalite(legA, CARD_0_1);
        SetCardinalite(legB, c.other);
        CUnParametre* item = Item(legA, PARAM_CARDINALITE);
        item->bCleDansIndex = 1;
        item->strAutreIndex = QStringLiteral("   ");
        Settle();
        CLienDlg dialog(&t.view, legA, nullptr);
        dialog.show();
        ClickOk(dialog);
        EXPECT_EQ(t.prompt.messages.contains(QStringLiteral("La zone index doit être renseignée.")), c.refused);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.refused);
        // Options that do not apply are cleared on OK, not kept out of sight: the flag returns to
        // 0 and the name becomes empty.
        if (!c.refused) {
            EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->bCleDansIndex, 0);
            EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->strAutreIndex, QString());
        }
        dialog.reject();
    }
}

TEST_F(LienDlgTest, IgnoringTheRoleStillAsksForTheCorrespondenceTable)
{
    // A reflexive association carrying an attribute, with a CIF whose link to the entity
    // names the role "chef".
    CDrawArc* second = Link(asso, a);
    legA->SetRole(QStringLiteral("chef"), 1, 1, 0);
    second->SetRole(QStringLiteral("employé"), 1, 1, 0);
    // The attribute is what makes a (0,1) leg raise the correspondence-table question later on.
    AddAttribute(asso, QStringLiteral("depuis"));
    CDrawCif* cif = AddNewCif(t.doc, &t.view, CPoint(500, 100));
    Link(cif, asso);
    auto* cifLink = Link<CDrawArcCif>(cif, a);
    Item(cifLink, PARAM_CIF)->strLibelle = QStringLiteral("chef");
    SetCardinalite(second, CARD_0_N);
    Settle();
    const QString roleQuestion = QStringLiteral("Le rôle ne correspond à aucun des libellés des liens de la CIF.");
    const QString tableQuestion = QStringLiteral(
        "L’association étant porteuse de rubriques, confirmez-vous la validation de l’option « Générer une table de "
        "correspondance dans le MLD » pour cette association ?");
    const QByteArray before = ModelBytes();

    CLienDlg dialog(&t.view, legA, nullptr);
    dialog.show();
    // Two conditions are set up for a single OK: (0,1) on an association with an attribute, and a
    // role "autre" that the CIF does not name.
    Click(Field<QRadioButton>(dialog, "card01"));
    Field<QLineEdit>(dialog, "role")->setText(QStringLiteral("autre"));
    t.prompt.correct = false; // "Ignorer"
    t.prompt.yes = false;
    ClickOk(dialog);
    // The role question comes first, and ignoring it must not end the checks: the table question
    // still follows.
    EXPECT_EQ(t.prompt.questions, (QStringList{roleQuestion, tableQuestion}));
    EXPECT_TRUE(dialog.isVisible());
    // Declining the table stops the whole OK. The role that was just let through is not written
    // either.
    EXPECT_EQ(ModelBytes(), before);

    // The recorded questions add up from one OK to the next, so they are cleared before the second
    // attempt. Both are then asked again, as the earlier "Ignorer" is not remembered.
    t.prompt.questions.clear();
    t.prompt.yes = true;
    ClickOk(dialog);
    EXPECT_EQ(t.prompt.questions, (QStringList{roleQuestion, tableQuestion}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Saying yes sets the table flag on the association itself, in the same OK that writes the
    // leg's cardinality and role.
    EXPECT_EQ(asso->bTableCorrespondance, 1);
    EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->nCardinalite, CARD_0_1);
    EXPECT_EQ(Item(legA, PARAM_ROLE)->strRole, QStringLiteral("autre"));
}

TEST_F(LienDlgTest, CancelChangesNothingAndOkIsOneUndoStep)
{
    t.doc.m_settings.ProposerIndexCompose = 1;
    t.doc.m_settings.AfficherCascade = 1;
    Settle();
    const QByteArray before = ModelBytes();
    const qsizetype undo = t.doc.m_undoStack.size();
    // Cancel goes first, so that both passes can be compared with the same bytes and the same undo
    // count. In the other order, the cancelled pass would be compared with a model that OK had
    // already changed.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CLienDlg dialog(&t.view, legA, nullptr);
        dialog.show();
        Click(Field<QRadioButton>(dialog, "card1n"));
        Field<QLineEdit>(dialog, "role")->setText(QStringLiteral(" A "));
        Click(Field<QCheckBox>(dialog, "onDelete"));
        Press(dialog, ok);
        EXPECT_EQ(ModelBytes() == before, !ok);
        // Cardinality, role and cascade flag change together, yet OK adds one undo entry for all
        // three, and Cancel adds none.
        EXPECT_EQ(t.doc.m_undoStack.size(), undo + (ok ? 1 : 0));
        EXPECT_EQ(t.launcher.jobs.size(), ok ? 1u : 0u);
    }
    EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->nCardinalite, CARD_1_N);
    // A role with real text keeps its outer spaces as typed; only a role made of nothing but
    // spaces is dropped, as the next test shows.
    EXPECT_EQ(Item(legA, PARAM_ROLE)->strRole, QStringLiteral(" A "));
    EXPECT_EQ(legA->complement.bOnDeleteCascade, 1);
}

TEST_F(LienDlgTest, RoleOptionsExcludeEachOtherAndSpacesWriteNoRole)
{
    Settle();
    CLienDlg dialog(&t.view, legA, nullptr);
    dialog.show();
    auto* role = Field<QLineEdit>(dialog, "role");
    // The role options stay hidden while the role is empty, and typing a name brings them up with
    // the suffix option already ticked.
    EXPECT_FALSE(Field<QCheckBox>(dialog, "afficher")->isVisible());
    QTest::keyClicks(role, QStringLiteral("chef"));
    auto* suffixer = Field<QCheckBox>(dialog, "suffixer");
    auto* renommer = Field<QCheckBox>(dialog, "renommer");
    ASSERT_TRUE(renommer->isVisible());
    EXPECT_TRUE(suffixer->isChecked());
    Click(renommer);
    EXPECT_FALSE(suffixer->isChecked());
    Click(suffixer);
    EXPECT_FALSE(renommer->isChecked());
    role->setText(QStringLiteral("   "));
    ClickOk(dialog);
    // Three spaces count as no role, so the leg ends with no role item at all, rather than one
    // holding a blank name.
    EXPECT_EQ(Item(legA, PARAM_ROLE), nullptr);
}

TEST_F(LienDlgTest, LissageCassureNeedsABend)
{
    struct Case {
        QList<CPoint> bends;
        bool shown;
    };
    // One bend is enough to show the smoothing box; a straight leg has no corner to smooth.
    const Case cases[] = {{{}, false}, {{CPoint(50, 200)}, true}, {{CPoint(50, 200), CPoint(60, 250)}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bends.size());
        // Each pass adds another entity and leg to the same association, and the dialog is opened
        // on the new leg, not on legA.
        CDrawEntite* e = Entity(600);
        CDrawArc* leg = Link(asso, e, c.bends);
        Settle();
        CLienDlg dialog(&t.view, leg, nullptr);
        dialog.show();
        EXPECT_EQ(Field<QCheckBox>(dialog, "lissage")->isVisible(), c.shown);
        dialog.reject();
    }
}

TEST_F(LienDlgTest, MenuChoicesGoThroughTheSameRules)
{
    SetCardinalite(legB, CARD_1_1);
    Settle();
    const qsizetype undo = t.doc.m_undoStack.size();
    EXPECT_FALSE(HasOneOne(LegMenuItems(legA, false)));
    // A (1,1) forced through anyway is refused with the dialog's message.
    EXPECT_FALSE(ApplyLegMenuCommand(&t.view, legA, ID_ARC_CARD_11));
    EXPECT_EQ(t.prompt.messages, QStringList{kDeuxUnUn});
    EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->nCardinalite, CARD_0_N);
    // A refused command must leave no undo entry, or the user would have a step that undoes
    // nothing.
    EXPECT_EQ(t.doc.m_undoStack.size(), undo);

    EXPECT_TRUE(ApplyLegMenuCommand(&t.view, legA, ID_ARC_CARD_01));
    EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->nCardinalite, CARD_0_1);
    EXPECT_EQ(t.doc.m_undoStack.size(), undo + 1);
    // With the other leg no longer (1,1), the relative (1,1) of the document's format.
    SetCardinalite(legB, CARD_0_N);
    Settle();
    EXPECT_TRUE(ApplyLegMenuCommand(&t.view, legA, ID_ARC_CARD_11R));
    EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->nCardinalite, CARD_1_1);
    // The relative choice is stored as the ordinary CARD_1_1 code plus a separate flag, so code
    // that reads the cardinality alone cannot tell the two apart.
    EXPECT_EQ(Item(legA, PARAM_CARDINALITE)->bIdentifiantRelatif, 1);
}

} // namespace
