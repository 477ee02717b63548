// The element dialog base, through a small dialog built on it the way the element dialogs
// are: working copies, OK as one undo step on every segment of a chain, Cancel writing
// nothing, an invalid field stopping OK.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_fixture.h"
#include "dialogs/color_button_zizarir.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/dlg_texte_forme.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "mcd/draw_entite.h"
#include "mcd/new_elements.h"
#include "model/draw_texte.h"
#include "model/une_vue_urbanisme.h"
#include "support/test_elements.h"
#include "widgets/color_popup_menu.h"

namespace {

// A dialog with a name, a comment, a pen width from 1 to 5, a fill switch and a value of
// its own ("Rang", 0 to 99) that Validate refuses above 50.
class TestDlg : public CDlgTexteForme {
public:
    // The working values a test presets or reads.
    using CDlgTexteForme::m_bCouleur2Mcd;
    using CDlgTexteForme::m_bCouleurTrait;
    using CDlgTexteForme::m_pObjet;

    // The fields are built by hand here, while the colour and urbanisation buttons come ready made
    // from the base and only need a place in the layout. The flags are starting values: a test may
    // still change them between construction and show, as the link test does.
    TestDlg(ViewContext* view, CDrawObj* element, int category)
        : CDlgTexteForme(view, element, category)
    {
        m_bCouleurMcd = m_bCouleur2Mcd = true;
        m_bUrbanisation = true;
        auto* layout = new QVBoxLayout(this);
        // Looping over the addresses of the three members creates one line edit for each. The
        // members are plain QWidget pointers, so DoDataExchange casts them back to QLineEdit,
        // which holds because nothing else is ever stored in them.
        for (QWidget** field : {&m_nom, &m_epaisseur, &m_rang}) {
            auto* edit = new QLineEdit(this);
            layout->addWidget(edit);
            *field = edit;
        }
        // These object names are the keys Field looks up, and the invalid field cases use them as
        // data, so renaming one breaks the tests at run time and not at compile time.
        m_nom->setObjectName(QStringLiteral("nom"));
        m_epaisseur->setObjectName(QStringLiteral("epaisseur"));
        m_rang->setObjectName(QStringLiteral("rang"));
        m_commentaire = new QPlainTextEdit(this);
        m_commentaire->setObjectName(QStringLiteral("commentaire"));
        m_fond = new QCheckBox(QStringLiteral("Fond"), this);
        m_fond->setObjectName(QStringLiteral("fond"));
        layout->addWidget(m_commentaire);
        layout->addWidget(m_fond);
        layout->addWidget(m_boutonCouleur);
        layout->addWidget(m_boutonUrbanisation);
        layout->addWidget(MakeOkCancelButtons(this));
    }

    // Gives null for an unknown name, and also for "commentaire", which is a QPlainTextEdit and is
    // reached through Comment instead.
    QLineEdit* Field(const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPlainTextEdit* Comment() { return m_commentaire; }

    // The two counters record how often the base calls its hooks. A test can then tell an OK that
    // reached the element from one that was stopped, even where the model bytes would look the
    // same.
    int loads = 0;
    int applies = 0;
    // The default lies within 0 to 99 and not above 50, so a dialog confirmed untouched passes
    // both the number exchange and Validate.
    int m_nRang = 7;

    void LoadFromSelection() override { ++loads; }
    void ApplyToSelection() override { ++applies; }
    // Works on the value already read from the field, so the two limits act in turn: 60 passes the
    // exchange, whose range ends at 99, and is refused here because it is above 50. Refuse is
    // given the widget at fault, and its result is returned as the verdict.
    bool Validate() override
    {
        if (m_nRang > 50)
            return Refuse(m_rang, QStringLiteral("Le rang ne peut dépasser 50."));
        return true;
    }
    // Copies the value remembered by SetAutoMode into the working value, which is then validated
    // like a typed one: a preset of 80 is refused.
    void ApplyAutoPreset() override { m_nRang = preset; }
    // The value is kept for later and not written to m_nRang at once; ApplyAutoPreset does that
    // when the dialog runs.
    void SetAutoMode(bool autoMode, int value, bool second) override
    {
        CDlgTexteForme::SetAutoMode(autoMode, value, second);
        preset = value;
    }
    int preset = 0;

    // One routine serves both directions: with save set the widgets are read into the working
    // values, otherwise the widgets are filled from them. Only working values are touched, so a
    // refused OK leaves the element alone even though the name and comment have been read by then.
    bool DoDataExchange(bool save) override
    {
        ExchangeText(save, static_cast<QLineEdit*>(m_nom), m_texteForme[TexteTitre].strTexte);
        ExchangeText(save, m_commentaire, m_texteForme[TexteCommentaire].strTexte);
        ExchangeCheck(save, m_fond, m_bAfficherFond);
        // The && stops at the first number that fails, so a bad width means the rank is not read
        // and the user gets one message, not two.
        return ExchangeNumber(save, static_cast<QLineEdit*>(m_epaisseur), m_nEpaisseur, 1, 5)
            && ExchangeNumber(save, static_cast<QLineEdit*>(m_rang), m_nRang, 0, 99);
    }

private:
    QWidget* m_nom = nullptr;
    QWidget* m_epaisseur = nullptr;
    QWidget* m_rang = nullptr;
    QPlainTextEdit* m_commentaire = nullptr;
    QCheckBox* m_fond = nullptr;
};

class DlgTexteFormeTest : public DialogTest {
protected:
    // Entities and comment are put in place first, then recorded as a snapshot. The modified flag
    // and the job list are cleared last, so what a test finds there afterwards comes from its
    // dialog. The undo stack is not emptied, which is why tests compare its size with one taken
    // beforehand.
    void SetUp() override
    {
        DialogTest::SetUp();
        entite = AddNewEntite(t.doc, &t.view, CRect(10, 10, 110, 60));
        autre = AddNewEntite(t.doc, &t.view, CRect(300, 10, 400, 60));
        entite->m_pCommentaire->lstLignes = {QStringLiteral("Une note")};
        t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        t.doc.SetModifiedFlag(false);
        t.launcher.jobs.clear();
    }

    // The number and the position in the list play different parts: the number selects the bit in
    // an element's view mask, while the position is what ToggleView takes.
    void AddView(int number, const QString& name)
    {
        auto* vue = new CUneVueUrbanisme;
        vue->nNumero = number;
        vue->strNom = name;
        t.doc.m_vuesUrbanisme.append(vue);
    }

    // setText replaces the whole content at once and, unlike real key strokes, emits textChanged
    // without textEdited.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        edit->setText(text);
    }

    CDrawEntite* entite = nullptr;
    CDrawEntite* autre = nullptr;
};

TEST_F(DlgTexteFormeTest, ShowsTheElementsValues)
{
    // Must be set before the dialog is shown, since the dialog displays a copy. Three lies inside
    // the 1 to 5 accepted by the width field.
    entite->m_logpenMCD.lopnWidth = GdiPoint{3, 3};
    TestDlg dialog(&t.view, entite, DrawType::Entite);
    dialog.show();
    EXPECT_EQ(dialog.loads, 1);
    EXPECT_EQ(dialog.Field("nom")->text(), entite->m_pTitre->lstLignes.join(QString()));
    EXPECT_EQ(dialog.Comment()->toPlainText(), QStringLiteral("Une note"));
    EXPECT_EQ(dialog.Field("epaisseur")->text(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.ColourButton()->isVisible());
    // Follows from m_bCouleur2Mcd, which the TestDlg constructor switches on.
    EXPECT_TRUE(dialog.ColourButton()->IsTwoColours());
    // No urbanisation view: no button.
    EXPECT_FALSE(dialog.UrbanisationButton()->isVisible());
}

TEST_F(DlgTexteFormeTest, CancelAfterEditsLeavesTheModelAsItWas)
{
    // Gives the urbanisation button a view to toggle. It is added before the reference bytes are
    // taken, so it is part of the state that Cancel must preserve.
    AddView(1, QStringLiteral("Ventes"));
    const QByteArray before = ModelBytes();
    const qsizetype undo = t.doc.m_undoStack.size();
    TestDlg dialog(&t.view, entite, DrawType::Entite);
    dialog.show();
    // Each kind of working value is changed once: texts, number, view and colour. A value written
    // straight to the element instead of its copy would show up in the byte comparison.
    Type(dialog.Field("nom"), QStringLiteral("Client"));
    dialog.Comment()->setPlainText(QStringLiteral("autre chose"));
    Type(dialog.Field("epaisseur"), QStringLiteral("4"));
    dialog.UrbanisationButton()->ToggleView(0);
    dialog.ColourButton()->OpenPopup(0);
    dialog.ColourButton()->Popup()->Pick(RGB(255, 0, 0));
    Press(dialog, false);

    EXPECT_EQ(ModelBytes(), before);
    EXPECT_EQ(t.doc.m_undoStack.size(), undo);
    EXPECT_FALSE(t.doc.IsModified());
    EXPECT_EQ(dialog.applies, 0);
}

TEST_F(DlgTexteFormeTest, OkAppliesEverythingAsOneUndoStep)
{
    const QByteArray before = ModelBytes();
    const qsizetype undo = t.doc.m_undoStack.size();
    TestDlg dialog(&t.view, entite, DrawType::Entite);
    dialog.show();
    Type(dialog.Field("nom"), QStringLiteral("Client"));
    dialog.Comment()->setPlainText(QStringLiteral("première ligne\nseconde ligne"));
    Type(dialog.Field("epaisseur"), QStringLiteral("2"));
    // Entry 2 is the second fill: the checks below find Fill2MCD changed and FillMCD left alone.
    dialog.ColourButton()->OpenPopup(2);
    dialog.ColourButton()->Popup()->Pick(RGB(0, 128, 0));
    Press(dialog, true);

    EXPECT_EQ(entite->m_pTitre->lstLignes, QStringList{QStringLiteral("Client")});
    // The line break typed in the comment becomes a boundary between list entries, so two lines of
    // text give two strings.
    EXPECT_EQ(entite->m_pCommentaire->lstLignes,
              (QStringList{QStringLiteral("première ligne"), QStringLiteral("seconde ligne")}));
    // The single width typed is written to both coordinates of the pen width.
    EXPECT_EQ(entite->m_logpenMCD.lopnWidth.x, 2);
    EXPECT_EQ(entite->m_logpenMCD.lopnWidth.y, 2);
    EXPECT_EQ(entite->GetFill2Colour(&t.view, false), RGB(0, 128, 0));
    // Zero means the element has a colour of its own, one that it takes the document's. Picking a
    // colour therefore has to clear the flag as well as store the colour, or the pick would not
    // count.
    EXPECT_EQ(entite->m_bCouleurDoc[CDrawObj::Fill2MCD], 0);
    // The first fill was not picked: it still follows the document.
    EXPECT_EQ(entite->m_bCouleurDoc[CDrawObj::FillMCD], 1);
    EXPECT_EQ(dialog.applies, 1);
    EXPECT_EQ(t.doc.m_undoStack.size(), undo + 1);
    EXPECT_TRUE(t.doc.IsModified());
    // SetUp emptied the job list, so exactly one generation was asked for, however many values
    // changed.
    EXPECT_EQ(t.launcher.jobs.size(), 1u);
    // The other entity is untouched.
    EXPECT_EQ(autre->m_logpenMCD.lopnWidth.x, 1);

    // Undone, the step gives the model back as it was, and the other entity stays itself:
    // the model was recorded whole by the OK, so the undo reads only what the dialog wrote.
    t.doc.UndoRedo(true);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_TRUE(t.doc.m_objets.contains(autre));
}

TEST_F(DlgTexteFormeTest, OkWithoutChangeRecordsNothing)
{
    // Loading the fields and reading them back must give identical values. Any difference made on
    // the way, such as a comment split into other lines, would appear here as a false edit with
    // its own undo step.
    const QByteArray before = ModelBytes();
    const qsizetype undo = t.doc.m_undoStack.size();
    TestDlg dialog(&t.view, entite, DrawType::Entite);
    dialog.show();
    Press(dialog, true);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_EQ(t.doc.m_undoStack.size(), undo);
    EXPECT_FALSE(t.doc.IsModified());
    EXPECT_TRUE(t.launcher.jobs.empty());
}

TEST_F(DlgTexteFormeTest, AnEmptiedNameIsKeptAnEmptiedCommentIsCleared)
{
    // Saved because the two empty fields are treated differently: an element must keep a name, so
    // the old one stays, whereas an empty comment is a valid value and replaces the note.
    const QStringList name = entite->m_pTitre->lstLignes;
    TestDlg dialog(&t.view, entite, DrawType::Entite);
    dialog.show();
    dialog.Field("nom")->clear();
    dialog.Comment()->clear();
    Press(dialog, true);
    EXPECT_EQ(entite->m_pTitre->lstLignes, name);
    EXPECT_TRUE(entite->m_pCommentaire->lstLignes.isEmpty());
}

TEST_F(DlgTexteFormeTest, OpenedOnTheNameTextItEditsTheElement)
{
    // The title is an object of its own. The dialog goes from it to the entity that bears it, so
    // the other fields and the write at OK concern the entity.
    TestDlg dialog(&t.view, entite->m_pTitre, DrawType::Entite);
    dialog.show();
    EXPECT_EQ(dialog.m_pObjet, entite);
    Type(dialog.Field("nom"), QStringLiteral("Produit"));
    Press(dialog, true);
    EXPECT_EQ(entite->m_pTitre->lstLignes, QStringList{QStringLiteral("Produit")});
}

TEST_F(DlgTexteFormeTest, AnElementOutsideTheCategoryIsNeitherShownNorWritten)
{
    const QByteArray before = ModelBytes();
    // The element is an entity but the dialog is opened for associations, so it finds nothing to
    // edit.
    TestDlg dialog(&t.view, entite, DrawType::Relation);
    dialog.show();
    EXPECT_EQ(dialog.loads, 0);
    EXPECT_EQ(dialog.Field("nom")->text(), QString());
    // Valid values are typed so that OK has something it could write; unchanged bytes then show
    // that the values were dropped.
    Type(dialog.Field("nom"), QStringLiteral("Client"));
    Type(dialog.Field("epaisseur"), QStringLiteral("2"));
    Press(dialog, true);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_EQ(dialog.applies, 0);
}

TEST_F(DlgTexteFormeTest, AnInvalidFieldStopsOkAndTakesTheFocus)
{
    struct Case {
        const char* field;
        QString text;
        QString message;
    };
    // The first three are stopped by the number exchange: text that is no number, 9 beyond the
    // limit of 5, and an empty field. The last is a valid number from 0 to 99 and gets as far as
    // Validate.
    const Case cases[] = {
        {"epaisseur", QStringLiteral("abc"), QStringLiteral("Entrez un nombre entier compris entre 1 et 5.")},
        {"epaisseur", QStringLiteral("9"), QStringLiteral("Entrez un nombre entier compris entre 1 et 5.")},
        {"rang", QStringLiteral(""), QStringLiteral("Entrez un nombre entier compris entre 0 et 99.")},
        {"rang", QStringLiteral("60"), QStringLiteral("Le rang ne peut dépasser 50.")}, // refused by Validate
    };
    for (const Case& c : cases) {
        // Taken anew in each round, because the corrected OK at the end of the previous one
        // changed the model and the undo stack.
        const QByteArray before = ModelBytes();
        const qsizetype undo = t.doc.m_undoStack.size();
        t.prompt.messages.clear();
        TestDlg dialog(&t.view, entite, DrawType::Entite);
        dialog.show();
        // A field before the invalid one and one after it are edited too.
        Type(dialog.Field("nom"), QStringLiteral("Client"));
        Type(dialog.Field(c.field), c.text);
        // This click has to leave the dialog open, with the offending field focused and the typed
        // texts still in place for correction.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);

        EXPECT_TRUE(dialog.isVisible()) << c.field << " " << c.text.toStdString();
        EXPECT_EQ(dialog.focusWidget(), dialog.Field(c.field)) << c.field << " " << c.text.toStdString();
        // Comparing with a list of one also proves that no second message follows the first.
        EXPECT_EQ(t.prompt.messages, QStringList{c.message}) << c.field;
        EXPECT_EQ(ModelBytes(), before) << c.field;
        EXPECT_EQ(t.doc.m_undoStack.size(), undo) << c.field;
        EXPECT_EQ(dialog.applies, 0);

        // Corrected, OK goes through.
        Type(dialog.Field(c.field), QStringLiteral("3"));
        // Three suits either field: it is within 1 to 5 for the width, and within 0 to 99 and not
        // above 50 for the rank.
        Press(dialog, true);
        EXPECT_EQ(entite->m_pTitre->lstLignes, QStringList{QStringLiteral("Client")});
        EXPECT_EQ(dialog.applies, 1);
        // Puts another name back, so that typing "Client" in the next round is again a real
        // change.
        entite->m_pTitre->lstLignes = {QStringLiteral("Entité 1")};
    }
}

TEST_F(DlgTexteFormeTest, AutoModeConfirmsItselfHiddenOrEndsCancelledWhenRefused)
{
    // Both values fit the 0 to 99 range; 20 also passes Validate, while 80 is refused there.
    for (const int preset : {20, 80}) {
        const QByteArray before = ModelBytes();
        t.prompt.messages.clear();
        TestDlg dialog(&t.view, entite, DrawType::Entite);
        // Has to precede Run, which applies the preset and confirms with no click from the test.
        dialog.SetAutoMode(true, preset, false);
        const int result = dialog.Run();
        EXPECT_FALSE(dialog.isVisible());
        // Holds for the refused value too: the preset reaches the working value before it is
        // validated.
        EXPECT_EQ(dialog.m_nRang, preset);
        if (preset <= 50) {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(dialog.applies, 1);
            EXPECT_TRUE(t.prompt.messages.isEmpty());
        } else {
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_EQ(dialog.applies, 0);
            // The refusal is still reported, but there is nobody to correct the field, so the
            // dialog ends as cancelled instead of staying open.
            EXPECT_EQ(t.prompt.messages, QStringList{QStringLiteral("Le rang ne peut dépasser 50.")});
            EXPECT_EQ(ModelBytes(), before);
        }
    }
}

TEST_F(DlgTexteFormeTest, EverySegmentOfALinkGetsTheViewsWidthAndColours)
{
    // The numbers 2 and 5 differ from the list positions 0 and 1, so a mix-up of the two would set
    // the wrong bits below.
    AddView(2, QStringLiteral("Ventes"));
    AddView(5, QStringLiteral("Achats"));
    // A chain of three segments; the head holds the texts.
    RegisterTestElements();
    std::vector<TestElement*> nodes{AddNamedElement(t.doc, DrawKind::Arc, QStringLiteral("lien"))};
    for (int i = 0; i < 2; ++i) {
        auto* node = new TestElement(&t.doc, DrawKind::Arc);
        t.doc.AddObject(node);
        // Both directions are linked, so the chain can be walked from either end.
        nodes.back()->SetNext(node);
        node->SetPrevious(nodes.back());
        nodes.push_back(node);
    }
    // The mask starts with bits 0, 5 and 24. Joining view 2 sets bit 2 and leaving view 5 clears
    // bit 5, which gives bits 0, 2 and 24 at the end.
    for (TestElement* node : nodes)
        node->m_nMasqueVues = 1 | (1 << 5) | (1 << 24); // bits outside 1..20 stay
    // Records the chain itself, so that the undo size read next counts only what the dialog adds.
    t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const qsizetype undo = t.doc.m_undoStack.size();

    TestDlg dialog(&t.view, nodes.front(), DrawType::Arc);
    // Line colour in place of two fills, chosen before show so that the colour button opens in its
    // single colour form.
    dialog.m_bCouleurTrait = true;
    dialog.m_bCouleur2Mcd = false;
    dialog.show();
    EXPECT_TRUE(dialog.UrbanisationButton()->isVisible());
    // m_bVues is indexed by view number, whereas ToggleView below takes the position in the list.
    EXPECT_TRUE(dialog.m_bVues[5]);
    dialog.UrbanisationButton()->ToggleView(0); // joins "Ventes"
    dialog.UrbanisationButton()->ToggleView(1); // leaves "Achats"
    // The tip is built from the working values: it already names the joined view and omits the one
    // just left, although nothing has been written yet.
    ASSERT_TRUE(dialog.InfoBulle().ShowTip(dialog.UrbanisationButton()));
    EXPECT_EQ(dialog.InfoBulle().ShownTitle(), QStringLiteral("Urbanisation :"));
    EXPECT_EQ(dialog.InfoBulle().ShownText(), QStringLiteral("Ventes"));
    dialog.InfoBulle().HideTip();
    QTest::mouseClick(dialog.ColourButton(), Qt::LeftButton);
    ASSERT_NE(dialog.ColourButton()->Popup(), nullptr); // one colour: no target menu
    dialog.ColourButton()->Popup()->Pick(RGB(0, 0, 255));
    Type(dialog.Field("epaisseur"), QStringLiteral("3"));
    Press(dialog, true);

    // Holds for the two segments added behind the head as well, although the dialog was opened on
    // the head alone.
    for (TestElement* node : nodes) {
        EXPECT_EQ(node->m_nMasqueVues, 1 | (1 << 2) | (1 << 24));
        EXPECT_EQ(node->m_logpenMCD.lopnWidth.x, 3);
        EXPECT_EQ(node->GetPenColour(&t.view, false), RGB(0, 0, 255));
    }
    EXPECT_EQ(t.doc.m_undoStack.size(), undo + 1);
}

TEST(NameClashTest, SaysWhatBearsTheNameAlready)
{
    struct Case {
        int own, other;
        QString text;
    };
    // The wording depends on both kinds. The same kind on both sides adds "autre", and the article
    // follows the gender: "une autre cif" but "un autre héritage". A title as the other kind adds
    // no ending, which leaves the trailing space. When the other side combines Entite and Regle,
    // the message names the rule.
    const Case cases[] = {
        {DrawType::Cif, DrawType::Cif, QStringLiteral("Nom de la cif déjà existant dans une autre cif")},
        {DrawType::Entite, DrawType::Relation, QStringLiteral("Nom de l'entité déjà existant dans une association")},
        {DrawType::Relation, DrawType::Relation, QStringLiteral("Nom de l'association déjà existant dans une autre association")},
        {DrawType::Heritage, DrawType::Heritage, QStringLiteral("Nom de l'héritage déjà existant dans un autre héritage")},
        {DrawType::Regle, DrawType::Entite, QStringLiteral("Nom de la règle déjà existant dans une entité")},
        {DrawType::Contrainte, DrawType::Titre, QStringLiteral("Nom de la contrainte déjà existant ")},
        {DrawType::Entite, DrawType::Entite | DrawType::Regle, QStringLiteral("Nom de l'entité déjà existant dans une règle")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgTexteForme::FormatNomDejaExistant(c.own, c.other), c.text) << c.own << " " << c.other;
}

} // namespace
