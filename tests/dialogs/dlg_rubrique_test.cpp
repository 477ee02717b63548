// "Rubrique": the fields each type shows, the limits, the identifier's effect on NOT NULL
// and UNIQUE, the index name, the reserved-word checks and the free types offered.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "dialog_fixture.h"
#include "dialogs/dlg_rubrique.h"
#include "dialogs/nom_logique_edit.h"

namespace {

// Each test prepares attribut, opens the dialog on it and works the widgets by their object names.
// The values the dialog would hand back are read from Rubrique() after OK. The second constructor
// argument is 2 in the tests except for the association dialog, which passes 1.
class RubriqueTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A name is needed because the dialog disables OK while it is empty, and most tests end by
        // pressing it.
        attribut.strNom = QStringLiteral("nom client");
    }

    // The expectation does not stop the function, since an assertion that returns early is not
    // possible in one with a result. A wrong name is thus reported, and the null pointer goes back
    // to the caller.
    template <class T = QWidget>
    static T* Child(QDialog& dialog, const char* name)
    {
        T* w = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The object names of the dialog's type fields that are visible now.
    static QStringList ShownTypeFields(QDialog& dialog)
    {
        // The names come out in the order of the list below, so the expected lists in the tests
        // must follow that order. A field added to the dialog goes unchecked until its name is
        // added here.
        QStringList shown;
        for (const char* name : {"longueurFixe", "longueurVariable", "collationFixe", "collationVariable",
                                 "collationVolumineux", "jeuAscii", "taille0", "chiffres", "decimales", "reelSimple",
                                 "fuseauHoraire", "texteTypeLibre"}) {
            if (Child(dialog, name)->isVisibleTo(&dialog))
                shown.append(QString::fromLatin1(name));
        }
        return shown;
    }

    // A click on the button's mark, where a wide radio or check box takes it.
    static void Click(QDialog& dialog, const char* name)
    {
        // Looking the widget up as QAbstractButton lets the same helper serve push buttons, radio
        // buttons and check boxes.
        auto* button = Child<QAbstractButton>(dialog, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    CUnParametre attribut;
};

TEST_F(RubriqueTest, EachTypeShowsOnlyItsOwnFields)
{
    // The character set matters for text only: the binary one hides the collation of a fixed text,
    // while ASCII and Unicode leave it visible. An empty list means that the type has no field of
    // its own, as for the counter and the date.
    struct Case {
        const char* radio;
        int jeu;
        QStringList shown;
    };
    const Case cases[] = {
        {"typeVariable", JEU_ASCII, {"longueurVariable", "collationVariable", "jeuAscii"}},
        {"typeFixe", JEU_UNICODE, {"longueurFixe", "collationFixe", "jeuAscii"}},
        {"typeFixe", JEU_BINAIRE, {"longueurFixe", "jeuAscii"}},
        {"typeVolumineux", JEU_ASCII, {"collationVolumineux", "jeuAscii"}},
        {"typeEntier", JEU_ASCII, {"taille0"}},
        {"typeDecimal", JEU_ASCII, {"chiffres", "decimales"}},
        {"typeReel", JEU_ASCII, {"reelSimple"}},
        {"typeCompteur", JEU_ASCII, {}},
        {"typeDateHeure", JEU_ASCII, {"fuseauHoraire"}},
        {"typeDate", JEU_ASCII, {}},
        {"typeLibre", JEU_ASCII, {"texteTypeLibre"}},
    };
    for (const Case& c : cases) {
        attribut.nJeuCaracteres = c.jeu;
        // Each case has a new dialog, so the fields shown come from one click and not from the
        // types chosen before.
        CDlgRubrique dialog(attribut, 2, &t.doc, false);
        dialog.show();
        Click(dialog, c.radio);
        EXPECT_EQ(ShownTypeFields(dialog), c.shown) << c.radio << " " << c.jeu;
    }
}

TEST_F(RubriqueTest, TheRadioSetsTheFamilyAndItsKindOnly)
{
    // The numeric kind is given a value that the click on a text type must leave alone. Someone
    // who returns to a number then finds the kind chosen earlier.
    attribut.nGenreNumerique = NUMERIQUE_DECIMAL;
    CDlgRubrique dialog(attribut, 2, &t.doc, false);
    dialog.show();
    Click(dialog, "typeFixe");
    Press(dialog, true);
    EXPECT_EQ(dialog.Rubrique().nFamille, TYPE_TEXTE);
    EXPECT_EQ(dialog.Rubrique().nGenreTexte, TEXTE_FIXE);
    EXPECT_EQ(dialog.Rubrique().nGenreNumerique, NUMERIQUE_DECIMAL);
}

TEST_F(RubriqueTest, SizesAreKeptWithinTheirLimits)
{
    // The first group holds the stored values and the second what must come back. Digits and
    // decimals stop at 25 and decimals start at 0; fixed lengths run from 1 to 8000 and variable
    // ones from 0 to 8000. So 30 and 40 become 25 and 25, and lengths of 0 and -5 become 1 and 0.
    struct Case {
        int famille, genre, chiffres, decimales, longueurFixe, longueurVariable;
        int expChiffres, expDecimales, expFixe, expVariable;
    };
    const Case cases[] = {
        {TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 30, 40, 50, 50, 25, 25, 50, 50},
        {TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 10, -1, 50, 50, 10, 0, 50, 50},
        {TYPE_TEXTE, TEXTE_FIXE, 15, 2, 9000, 9000, 15, 2, 8000, 8000},
        // Stored out of range: a fixed text keeps at least one character.
        {TYPE_TEXTE, TEXTE_VARIABLE, 15, 2, 0, -5, 15, 2, 1, 0},
    };
    for (const Case& c : cases) {
        CUnParametre a = attribut;
        a.nFamille = c.famille;
        // One number fills both kinds, as only the one of the chosen family counts. The conditions
        // below therefore test the family too and not just the kind.
        a.nGenreTexte = a.nGenreNumerique = c.genre;
        a.nChiffres = c.chiffres;
        a.nDecimales = c.decimales;
        a.nLongueur[LONGUEUR_FIXE_ASCII] = c.longueurFixe;
        a.nLongueur[LONGUEUR_VARIABLE_ASCII] = c.longueurVariable;
        CDlgRubrique dialog(a, 2, &t.doc, false);
        dialog.show();
        // The spin boxes are compared only when their type is the one shown; the values handed
        // back are compared for every case.
        if (c.genre == NUMERIQUE_DECIMAL && c.famille == TYPE_NUMERIQUE) {
            EXPECT_EQ(Child<QSpinBox>(dialog, "chiffres")->value(), c.expChiffres);
            EXPECT_EQ(Child<QSpinBox>(dialog, "decimales")->value(), c.expDecimales);
        }
        if (c.famille == TYPE_TEXTE && c.genre == TEXTE_FIXE) {
            EXPECT_EQ(Child<QSpinBox>(dialog, "longueurFixe")->value(), c.expFixe);
        }
        // The limits also hold for lengths that are not on screen. In the third case the fixed
        // type is chosen, yet the variable length comes back as 8000 instead of 9000.
        Press(dialog, true);
        const CUnParametre& r = dialog.Rubrique();
        EXPECT_EQ(r.nChiffres, c.expChiffres) << c.chiffres;
        EXPECT_EQ(r.nDecimales, c.expDecimales) << c.decimales;
        EXPECT_EQ(r.nLongueur[LONGUEUR_FIXE_ASCII], c.expFixe) << c.longueurFixe;
        EXPECT_EQ(r.nLongueur[LONGUEUR_VARIABLE_ASCII], c.expVariable) << c.longueurVariable;
    }
}

TEST_F(RubriqueTest, TypedDigitsAboveTwentyFiveBecomeTwentyFive)
{
    attribut.nFamille = TYPE_NUMERIQUE;
    attribut.nGenreNumerique = NUMERIQUE_DECIMAL;
    CDlgRubrique dialog(attribut, 2, &t.doc, false);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Focus and key presses need an active window, so the test stops here if the platform does not
    // give one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* chiffres = Child<QSpinBox>(dialog, "chiffres");
    auto* decimales = Child<QSpinBox>(dialog, "decimales");
    chiffres->setFocus();
    // Selecting the old value makes the typed digits replace it rather than extend it.
    chiffres->selectAll();
    // A plain QSpinBox with a maximum of 25 would refuse the 0 and stay at 3. Here the whole
    // number must be taken and then brought down to 25.
    QTest::keyClicks(chiffres, QStringLiteral("30"));
    // Tab leaves the field and so ends the typing, which fixes the value before it is read.
    QTest::keyClick(chiffres, Qt::Key_Tab);
    decimales->setFocus();
    decimales->selectAll();
    QTest::keyClicks(decimales, QStringLiteral("40"));
    QTest::keyClick(decimales, Qt::Key_Tab);
    EXPECT_EQ(chiffres->value(), 25);
    EXPECT_EQ(decimales->value(), 25);
}

TEST_F(RubriqueTest, AnIdentifierIsNotNullWithoutUnique)
{
    // The field starts as unique, so the click on the identifier has something to clear.
    attribut.bUnique = 1;
    CDlgRubrique dialog(attribut, 2, &t.doc, false);
    dialog.show();
    auto* notNull = Child<QCheckBox>(dialog, "notNull");
    auto* unique = Child<QCheckBox>(dialog, "unique");
    EXPECT_TRUE(notNull->isVisible());
    EXPECT_FALSE(Child(dialog, "placeCle")->isVisible());
    // Becoming an identifier ticks NOT NULL, unticks UNIQUE and hides both, as the choice is no
    // longer free. The place in the key appears instead.
    Click(dialog, "identifiant");
    EXPECT_FALSE(notNull->isVisible());
    EXPECT_FALSE(unique->isVisible());
    EXPECT_TRUE(Child(dialog, "placeCle")->isVisible());
    EXPECT_TRUE(notNull->isChecked());
    EXPECT_FALSE(unique->isChecked());
    // Taking the mark away shows the boxes again but does not restore them: NOT NULL stays ticked
    // and the earlier UNIQUE is not put back.
    Click(dialog, "identifiant");
    EXPECT_TRUE(notNull->isVisible());
    EXPECT_TRUE(notNull->isChecked());
    EXPECT_FALSE(unique->isChecked());
}

TEST_F(RubriqueTest, TheAssociationDialogHasNoIdentifierNorPlaceInKey)
{
    // The mark is set on purpose: even a field stored as an identifier shows neither control in an
    // association, and NOT NULL stays visible, unlike in the entity dialog.
    attribut.bIdentifiant = 1;
    CDlgRubrique dialog(attribut, 1, &t.doc, false);
    dialog.show();
    EXPECT_FALSE(Child(dialog, "identifiant")->isVisible());
    EXPECT_FALSE(Child(dialog, "placeCle")->isVisible());
    EXPECT_TRUE(Child(dialog, "notNull")->isVisible());
}

TEST_F(RubriqueTest, AnEmptyNameDisablesOk)
{
    CDlgRubrique dialog(attribut, 2, &t.doc, false);
    dialog.show();
    auto* ok = Child<QPushButton>(dialog, "ok");
    EXPECT_TRUE(ok->isEnabled());
    Child<QLineEdit>(dialog, "nom")->clear();
    EXPECT_FALSE(ok->isEnabled());
    // A single space is enough to enable OK again, so the test is on an empty text and not on a
    // blank one.
    QTest::keyClicks(Child<QLineEdit>(dialog, "nom"), QStringLiteral(" "));
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(RubriqueTest, TheIndexNameFollowsTheSettingAndTheKeyMarks)
{
    struct Case {
        int proposer, fictive, identifiant, unique;
        bool index, autreIndex, edit;
    };
    // With the setting on, an identifier shows the "autre index" label, a unique field shows the
    // plain index label, and both use the same edit. A field with neither mark shows nothing, nor
    // does an identifier when the dialog's last argument is true.
    const Case cases[] = {
        {0, 0, 1, 0, false, false, false},
        {1, 0, 1, 0, false, true, true},
        {1, 0, 0, 1, true, false, true},
        {1, 0, 0, 0, false, false, false},
        {1, 1, 1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        t.doc.m_settings.ProposerIndexCompose = c.proposer;
        attribut.bIdentifiant = c.identifiant;
        attribut.bUnique = c.unique;
        attribut.strAutreIndex = QStringLiteral("idx_nom");
        CDlgRubrique dialog(attribut, 2, &t.doc, c.fictive != 0);
        dialog.show();
        EXPECT_EQ(Child(dialog, "labelIndex")->isVisible(), c.index);
        EXPECT_EQ(Child(dialog, "labelAutreIndex")->isVisible(), c.autreIndex);
        EXPECT_EQ(Child(dialog, "index")->isVisible(), c.edit);
        // The text is set even when the edit is hidden, to find out whether OK writes it.
        Child<QLineEdit>(dialog, "index")->setText(QStringLiteral("idx_autre"));
        Press(dialog, true);
        // Whether the name is written depends on the setting alone. With it off "idx_nom"
        // survives, and with it on "idx_autre" is stored, even in the last two cases where the
        // edit is hidden.
        EXPECT_EQ(dialog.Rubrique().strAutreIndex, c.proposer ? QStringLiteral("idx_autre") : QStringLiteral("idx_nom"));
    }
}

TEST_F(RubriqueTest, ReservedWordsAreRefused)
{
    struct Case {
        const char* nomLogique;
        int famille;
        const char* typeLibre;
        const char* message; // empty: accepted
    };
    // The logical name is checked before the free type: "order" with "DATE" gives one message,
    // about ORDER, which also shows that case does not matter. "DATE" passes when the family is
    // text, because the free type is not used then. An empty free type is accepted.
    const Case cases[] = {
        {"", TYPE_LIBRE, "DATE", "DATE est un mot réservé SQL."},
        {"order", TYPE_LIBRE, "DATE", "ORDER est un mot réservé SQL."},
        {"", TYPE_TEXTE, "DATE", ""},
        {"", TYPE_LIBRE, "NUMBER(5)", ""},
        {"commande", TYPE_LIBRE, "", ""},
    };
    for (const Case& c : cases) {
        // The prompt is shared by all the cases, so an earlier refusal must not be counted again.
        t.prompt.messages.clear();
        attribut.strNomLogique = QString::fromUtf8(c.nomLogique);
        attribut.nFamille = c.famille;
        attribut.strTypeLibre = QString::fromUtf8(c.typeLibre);
        CDlgRubrique dialog(attribut, 2, &t.doc, false);
        dialog.show();
        Click(dialog, "ok");
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(t.prompt.messages, message.isEmpty() ? QStringList() : QStringList{message}) << c.nomLogique;
        // A refusal leaves the dialog open for a correction, and an accepted field closes it.
        EXPECT_EQ(dialog.isVisible(), !message.isEmpty()) << c.nomLogique << c.typeLibre;
    }
}

TEST_F(RubriqueTest, OffersThePredefinedFreeTypes)
{
    // Entries 1 and 3 are filled and the others left empty. The list must skip the gaps, so
    // "JSONB" is its second item.
    t.doc.m_typesLibres.SetEntry(1, QStringLiteral("NUMBER(5)"));
    t.doc.m_typesLibres.SetEntry(3, QStringLiteral("JSONB"));
    attribut.nFamille = TYPE_LIBRE;
    CDlgRubrique dialog(attribut, 2, &t.doc, false);
    dialog.show();
    auto* combo = Child<QComboBox>(dialog, "texteTypeLibre");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("NUMBER(5)"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("JSONB"));
    combo->setFocus();
    // Two presses of Down end on the second item, and OK must return the text chosen that way.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    Press(dialog, true);
    EXPECT_EQ(t.prompt.messages, QStringList());
    EXPECT_EQ(dialog.Rubrique().strTypeLibre, QStringLiteral("JSONB"));
}

TEST_F(RubriqueTest, TheLogicalNameShowsTheDerivedNameAsACueOnGrey)
{
    CDlgRubrique dialog(attribut, 2, &t.doc, false);
    dialog.show();
    auto* edit = Child<CNomLogiqueEdit>(dialog, "nomLogique");
    // The name "nom client" gives the cue "nom_client", with the space turned into an underscore.
    // It is a placeholder and not a text, so the field itself is still empty.
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("nom_client"));
    EXPECT_EQ(edit->Background(), QColor(0xF0, 0xF0, 0xF0));
    // Once a logical name is typed, the derived one no longer applies and the background turns
    // white.
    edit->setText(QStringLiteral("client_nom"));
    EXPECT_EQ(edit->Background(), QColor(0xFF, 0xFF, 0xFF));
}

} // namespace
