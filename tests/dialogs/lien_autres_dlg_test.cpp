// The dialogs of the inheritance, CIF, constraint and rule links: the marks that a node,
// a CIF or a constraint holds once, the label checks, and the single item they write.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "dialogs/lien_autres_dlg.h"
#include "link_test_model.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_heritage.h"
#include "dialogs/element_dialogs.h"

namespace {

// Adds only a widget lookup to the shared link fixture. The tests drive each dialog as a user
// would, through its controls and buttons, then read the result from the link's items in the
// model.
class LienAutresDlgTest : public LinkDialogTest {
protected:
    // findChild gives null when no child has both this object name and the class W. The callers
    // use the result at once, so the names and widget classes in the dialogs must stay in step
    // with these tests.
    template <typename W>
    static W* Field(QDialog& dialog, const char* name)
    {
        return dialog.findChild<W*>(QString::fromLatin1(name));
    }
};

TEST_F(LienAutresDlgTest, OneSupertypeLinkPerInheritanceNode)
{
    // With both settings on, a group that stays hidden below is hidden because of the link's side
    // of the inheritance, not because of a setting.
    t.doc.m_settings.ProposerIndexCompose = 1;
    t.doc.m_settings.AfficherCascade = 1;
    CDrawEntite* parent = Entity(0);
    CDrawEntite* child = Entity(300);
    CDrawHeritage* node = AddNewHeritage(t.doc, &t.view, CPoint(200, 150));
    auto* toParent = Link<CDrawArcHeritage>(node, parent);
    auto* toChild = Link<CDrawArcHeritage>(node, child);
    // Filled while this is still a subtype link, so that the last check can tell whether the
    // complement outlives the move of the mark.
    toChild->complement.bOnDeleteCascade = 1;
    Settle();
    // The link made first, to the parent, already holds the mark. The rest of the test compares
    // the two sides on that basis, so it stops here if this fails.
    ASSERT_EQ(Item(toParent, PARAM_HERITAGE)->bCible, 1);

    {
        CLienHeritageDlg dialog(&t.view, toParent);
        dialog.show();
        auto* surtype = Field<QCheckBox>(dialog, "surtype");
        EXPECT_TRUE(surtype->isChecked());
        // On the link that holds the mark the box is ticked but locked: the mark cannot be removed
        // here, only moved by ticking the box on another link of the node. The node so keeps a
        // supertype.
        EXPECT_FALSE(surtype->isEnabled());
        EXPECT_EQ(Field<QGroupBox>(dialog, "libelleGroup")->title(),
                  QStringLiteral("Expression du critère de spécialisation / généralisation"));
        EXPECT_FALSE(Field<QGroupBox>(dialog, "indexGroup")->isVisible());
        EXPECT_TRUE(Field<QGroupBox>(dialog, "cascadeGroup")->isVisible());
        // The inner block ends this dialog's life before a second one is opened on the other link
        // of the same node.
        dialog.reject();
    }

    CLienHeritageDlg dialog(&t.view, toChild);
    dialog.show();
    auto* surtype = Field<QCheckBox>(dialog, "surtype");
    EXPECT_FALSE(surtype->isChecked());
    EXPECT_TRUE(surtype->isEnabled());
    // The same text field serves both sides: a specialisation criterion on the supertype link, a
    // role on a subtype link. The index and cascade groups swap in the same way.
    EXPECT_EQ(Field<QGroupBox>(dialog, "libelleGroup")->title(), QStringLiteral("Rôle"));
    EXPECT_TRUE(Field<QGroupBox>(dialog, "indexGroup")->isVisible());
    EXPECT_FALSE(Field<QGroupBox>(dialog, "cascadeGroup")->isVisible());
    Click(surtype);
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One OK writes to two links. The child link goes from 0 to 1 and the parent link from 1 to 0,
    // although no dialog was accepted on the parent link.
    EXPECT_EQ(Item(toChild, PARAM_HERITAGE)->bCible, 1);
    EXPECT_EQ(Item(toParent, PARAM_HERITAGE)->bCible, 0);
    // Now the supertype link, it keeps its SQL complement.
    EXPECT_EQ(toChild->complement.bOnDeleteCascade, 1);
}

TEST_F(LienAutresDlgTest, SubtypeLinkChecksItsIndexAndKeepsNoComplement)
{
    t.doc.m_settings.ProposerIndexCompose = 1;
    CDrawEntite* parent = Entity(0);
    CDrawEntite* child = Entity(300);
    CDrawHeritage* node = AddNewHeritage(t.doc, &t.view, CPoint(200, 150));
    Link(node, parent);
    auto* toChild = Link<CDrawArcHeritage>(node, child);
    // Both values are put on a link that stays a subtype, so that OK has something to clear.
    toChild->complement.bOnUpdateCascade = 1;
    toChild->complement.strAutre = QStringLiteral("ON DELETE SET NULL");
    Settle();

    CLienHeritageDlg dialog(&t.view, toChild);
    dialog.show();
    Click(Field<QCheckBox>(dialog, "cleDansIndex"));
    // Three spaces count as an empty index name once the index box is ticked. OK then shows the
    // message and leaves the dialog open, so the second attempt goes on in the same dialog.
    Field<QLineEdit>(dialog, "index")->setText(QStringLiteral("   "));
    ClickOk(dialog);
    EXPECT_EQ(t.prompt.messages, QStringList{QStringLiteral("La zone index doit être renseignée.")});
    EXPECT_TRUE(dialog.isVisible());
    Field<QLineEdit>(dialog, "index")->setText(QStringLiteral("idx_enfant"));
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Item(toChild, PARAM_HERITAGE)->strAutreIndex, QStringLiteral("idx_enfant"));
    // Equality with a default complement proves that both the cascade flag and the free text are
    // gone. In the previous test the link became the supertype, and there the complement was kept.
    EXPECT_EQ(toChild->complement, CComplementCleEtrangere{});
}

TEST_F(LienAutresDlgTest, CifLinkLabelsNameDistinctRoles)
{
    // A ternary association, reflexive on an entity whose legs play "chef" and "employé", and a CIF with one
    // link to the entity for each role.
    CDrawEntite* e = Entity(0);
    CDrawRelation* asso = Relation(200);
    Link(asso, e)->SetRole(QStringLiteral("chef"), 1, 1, 0);
    Link(asso, e)->SetRole(QStringLiteral("employé"), 1, 1, 0);
    Link(asso, Entity(300));
    CDrawCif* cif = AddNewCif(t.doc, &t.view, CPoint(400, 100));
    Link(cif, asso);
    auto* first = Link<CDrawArcCif>(cif, e);
    auto* second = Link<CDrawArcCif>(cif, e);
    // The second link to the same entity must exist, since each case below opens its dialog on it.
    ASSERT_NE(second, nullptr);
    Item(first, PARAM_CIF)->strLibelle = QStringLiteral("chef");
    Item(second, PARAM_CIF)->strLibelle = QStringLiteral("employé");
    Settle();

    struct Case {
        QString label;
        bool correct;     // answer to the question: "Corriger"
        QString message;  // message box
        QString question; // Correct/Ignore question
        bool accepted;
    };
    const QString notARole =
        QStringLiteral("Le libellé ne correspond à aucun des rôles des pattes de l’association réflexive.");
    // "chef" is already the label of the first link, so it is refused outright with no question.
    // "autre" is no role of the association: "Corriger" keeps the dialog open, while ignoring the
    // question accepts the label. "employé" is this link's own label, and does not count as a
    // duplicate of itself.
    const Case cases[] = {
        {QStringLiteral("chef"), false, QStringLiteral("Le libellé doit être unique au sein d’une même CIF."), {}, false},
        {QStringLiteral("autre"), true, {}, notARole, false},
        {QStringLiteral("autre"), false, {}, notARole, true},
        {QStringLiteral("employé"), false, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString() + (c.correct ? " corriger" : ""));
        // The expected lists hold the messages of one case only, so each pass has to start with no
        // recorded prompt.
        Settle();
        t.prompt.correct = c.correct;
        CLienCifDlg dialog(&t.view, second);
        dialog.show();
        Field<QLineEdit>(dialog, "libelle")->setText(c.label);
        ClickOk(dialog);
        EXPECT_EQ(t.prompt.messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(t.prompt.questions, c.question.isEmpty() ? QStringList{} : QStringList{c.question});
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(Item(second, PARAM_CIF)->strLibelle, c.accepted ? c.label : QStringLiteral("employé"));
        // An accepted label is put back, so that the next case starts from "employé" again and a
        // refusal can be told by finding that value unchanged.
        if (c.accepted)
            Item(second, PARAM_CIF)->strLibelle = QStringLiteral("employé");
        // Closes the dialog that a refusal left open. It comes after the checks because reject
        // also overwrites the result of an accepted dialog.
        dialog.reject();
    }
}

TEST_F(LienAutresDlgTest, RuleLinkWritesOneItemWithLabelAndSmoothing)
{
    CDrawEntite* e = Entity(0);
    CDrawRegle* rule = AddNewRegle(t.doc, &t.view, CPoint(400, 100));
    CDrawArc* straight = Link(rule, e);
    // Same rule and same entity as the straight link; the one difference is the bend at (400,
    // 400), which is what makes the smoothing box appear.
    CDrawArc* bent = Link(rule, e, {CPoint(400, 400)});
    Settle();
    for (CDrawArc* link : {straight, bent}) {
        CLienObjetLibreDlg dialog(&t.view, link, DrawType::ArcRegle);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lien règle"));
        auto* lissage = Field<QCheckBox>(dialog, "lissage");
        EXPECT_EQ(lissage->isVisible(), link == bent);
        Field<QLineEdit>(dialog, "libelle")->setText(QStringLiteral("contrôle"));
        if (link == bent)
            Click(lissage);
        ClickOk(dialog);
        // Stops the test unless there is exactly one item, because first() must not be called on
        // an empty list.
        ASSERT_EQ(link->GetBodyText()->lstParametres.size(), 1);
        const CUnParametre* item = link->GetBodyText()->lstParametres.first();
        EXPECT_EQ(item->nGenre, PARAM_REGLE);
        EXPECT_EQ(item->strLibelle, QStringLiteral("contrôle"));
        EXPECT_EQ(item->bLissageCassure, link == bent ? 1 : 0);
    }
}

TEST_F(LienAutresDlgTest, EveryKindHasItsDialogAndCancelWritesNothing)
{
    // The dialogs have to be registered before FindElementDialog can be asked for them.
    RegisterElementDialogs();
    for (int type : {DrawType::Arc, DrawType::ArcHeritage, DrawType::ArcCif, DrawType::ArcContrainte,
                     DrawType::ArcRegle, DrawType::ArcObjetLibre, DrawType::Cif, DrawType::Contrainte,
                     DrawType::Heritage, DrawType::Regle})
        EXPECT_TRUE(FindElementDialog(type)) << type;

    CDrawEntite* parent = Entity(0);
    CDrawEntite* child = Entity(300);
    CDrawHeritage* node = AddNewHeritage(t.doc, &t.view, CPoint(200, 150));
    Link(node, parent);
    auto* toChild = Link<CDrawArcHeritage>(node, child);
    CDrawRegle* rule = AddNewRegle(t.doc, &t.view, CPoint(400, 100));
    CDrawArc* ruleLink = Link(rule, parent);
    Settle();
    // The whole model is compared as bytes, so a cancelled dialog that changes anything at all is
    // caught, not just one that writes the label.
    const QByteArray before = ModelBytes();
    // Both dialogs are built before either is used, so building them is also covered by the
    // comparison with the earlier bytes.
    std::unique_ptr<CLienTypeDlg> dialogs[] = {
        std::make_unique<CLienHeritageDlg>(&t.view, toChild),
        std::make_unique<CLienObjetLibreDlg>(&t.view, ruleLink, DrawType::ArcRegle),
    };
    for (auto& dialog : dialogs) {
        dialog->show();
        Field<QLineEdit>(*dialog, "libelle")->setText(QStringLiteral("changé"));
        // False presses Cancel. The label typed just before must stay in the dialog.
        Press(*dialog, false);
        EXPECT_EQ(ModelBytes(), before);
    }
}

} // namespace
