// The CIF, constraint, inheritance and rule dialogs: names that clash with another named
// element, the type kept as one item, the script, the migration option, the description.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "dialogs/dlg_elements_mcd.h"
#include "link_test_model.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"

namespace {

class ElementsMcdDlgTest : public LinkDialogTest {
protected:
    template <typename W>
    static W* Field(QDialog& dialog, const char* name)
    {
        // Searches all descendants by type and object name, and gives null when there is no match.
        // Callers use the result unchecked, so a renamed field crashes the test instead of failing
        // it.
        return dialog.findChild<W*>(QString::fromLatin1(name));
    }

    static void Rename(CDrawObj* element, const QString& name)
    {
        // The whole title is replaced by a single line, and the logical name is emptied so that
        // one from an earlier name does not linger.
        element->GetTitleText()->lstLignes = {name};
        element->GetTitleText()->strNomLogique.clear();
    }

    // The elements of an earlier case keep out of the way.
    void RenameEverything()
    {
        // The counter keeps the replacement names distinct: "Ancien 1", "Ancien 2" and so on. All
        // cases share one document, so without this the second case would meet the first one's
        // "Cif A" and "Contrôle". Elements outside the mask or without a title text are skipped.
        int n = 0;
        for (CDrawObj* e : t.doc.m_objets)
            if ((e->GetType() & DrawType::MaskNamedModelObjects) && e->GetTitleText())
                Rename(e, QStringLiteral("Ancien %1").arg(++n));
    }
};

// Each case sets up an entity "Client", two CIFs "Cif A" and "Cif B" and a rule "Contrôle", then
// types a name into the dialog of "Cif B" or of the rule.
TEST_F(ElementsMcdDlgTest, NamesOfOtherNamedElementsAreRefused)
{
    struct Case {
        const char* name;
        int kind;      // the element edited: Cif or Regle
        QString typed;
        bool sansAccents;
        QString message; // empty: accepted
    };
    // "Cliént" is accepted as long as accents count, and refused once SuppressionAccents reduces
    // it to "Client". "CLIENT  " is refused either way, since case and trailing spaces do not tell
    // names apart. An element does not clash with itself, so "Cif B" may keep its name.
    const Case cases[] = {
        {"another CIF", DrawType::Cif, "Cif A", false, "Nom de la cif déjà existant dans une autre cif"},
        {"an entity", DrawType::Regle, "Client", false, "Nom de la règle déjà existant dans une entité"},
        {"case and trailing spaces", DrawType::Regle, "CLIENT  ", false,
         "Nom de la règle déjà existant dans une entité"},
        {"accents kept apart", DrawType::Regle, "Cliént", false, {}},
        {"accents removed", DrawType::Regle, "Cliént", true, "Nom de la règle déjà existant dans une entité"},
        {"its own name", DrawType::Cif, "Cif B", false, {}},
        {"a rule's name for a CIF", DrawType::Cif, "Contrôle", false, "Nom de la cif déjà existant dans une règle"},
        {"a rule without a name", DrawType::Regle, "  ", false, "Le nom doit être renseigné."},
        {"a CIF may go without one", DrawType::Cif, "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the renames below, or it would overwrite the names this case relies on.
        RenameEverything();
        // Assigned in every case, because the setting would otherwise carry over from the previous
        // one.
        t.doc.m_settings.SuppressionAccents = c.sansAccents;
        Rename(Entity(0), QStringLiteral("Client"));
        Rename(AddNewCif(t.doc, &t.view, CPoint(300, 100)), QStringLiteral("Cif A"));
        CDrawObj* cif = AddNewCif(t.doc, &t.view, CPoint(400, 100));
        Rename(cif, QStringLiteral("Cif B"));
        CDrawObj* rule = AddNewRegle(t.doc, &t.view, CPoint(500, 100));
        Rename(rule, QStringLiteral("Contrôle"));
        Settle();
        // Taken once the elements are in place, so a difference later can only come from the
        // dialog.
        const QByteArray before = ModelBytes();

        std::unique_ptr<CDlgElementNomme> dialog;
        if (c.kind == DrawType::Cif)
            dialog = std::make_unique<CCifDlg>(&t.view, cif);
        else
            dialog = std::make_unique<CRegleDlg>(&t.view, rule);
        dialog->show();
        Field<QLineEdit>(*dialog, "nom")->setText(c.typed);
        ClickOk(*dialog);
        // The whole list is compared, so an extra message fails as well as a missing one.
        EXPECT_EQ(t.prompt.messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(ModelBytes() == before);
        }
        // A refused OK leaves the dialog open, and this ends it. The result is read above because
        // reject() overwrites it.
        dialog->reject();
    }
}

// Starts from two items and expects OK to leave exactly one, carrying the chosen type.
TEST_F(ElementsMcdDlgTest, ConstraintKeepsOneItemWithItsTypeAndItsScript)
{
    CDrawContrainte* constraint = AddNewContrainte(t.doc, &t.view, CPoint(200, 100));
    AddAttribute(constraint, QStringLiteral("a"));
    AddAttribute(constraint, QStringLiteral("b"));
    // The invalid type goes on the last of the two items, and the dialog must still open with a
    // button checked.
    constraint->GetBodyText()->lstParametres.back()->nTypeContrainte = 9; // out of range
    Settle();

    CContrainteDlg dialog(&t.view, constraint);
    dialog.show();
    // An unknown type reads as "Exclusivité".
    EXPECT_TRUE(Field<QRadioButton>(dialog, "type0")->isChecked());
    Click(Field<QRadioButton>(dialog, "type4"));
    Field<QPlainTextEdit>(dialog, "script")->setPlainText(QStringLiteral("ALTER TABLE a;\nALTER TABLE b;"));
    Field<QSpinBox>(dialog, "position")->setValue(7);
    ClickOk(dialog);
    const CDrawTexte* body = constraint->GetBodyText();
    // Fatal, because first() on an empty list is undefined.
    ASSERT_EQ(body->lstParametres.size(), 1);
    EXPECT_EQ(body->lstParametres.first()->nTypeContrainte, CONTRAINTE_I);
    // The editor's text is split at line feeds, one list entry per line: two statements give two
    // entries.
    EXPECT_EQ(body->lstScript, (QStringList{QStringLiteral("ALTER TABLE a;"), QStringLiteral("ALTER TABLE b;")}));
    EXPECT_EQ(body->nPositionScript, 7);
}

TEST_F(ElementsMcdDlgTest, MigrationIsOfferedOnlyWhenTheSupertypeIsLinkedToNothingElse)
{
    struct Case {
        const char* name;
        bool supertype;   // a link is marked supertype
        bool associated;  // the supertype takes part in an association
        bool offered;
    };
    const Case cases[] = {
        {"free supertype", true, false, true},
        {"supertype in an association", true, true, false},
        {"no supertype", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp() once per test, not once per case, so it is called again here.
        SetUp();
        CDrawEntite* parent = Entity(0);
        CDrawEntite* child = Entity(300);
        CDrawHeritage* node = AddNewHeritage(t.doc, &t.view, CPoint(200, 150));
        Link(node, parent);
        Link(node, child);
        for (CDrawObj* element : node->m_liens) {
            auto* link = dynamic_cast<CDrawArc*>(element);
            // The supertype is marked by bCible on the inheritance item of its link. Linked
            // elements that are not arcs, or arcs without such an item, are passed over. The
            // child's mark is set to false explicitly.
            if (CUnParametre* item = link ? Item(link, PARAM_HERITAGE) : nullptr)
                item->bCible = c.supertype && link->GetEntite() == parent;
        }
        if (c.associated)
            Link(Relation(100), parent);
        // Set beforehand so that the cases without an offer prove something: OK must bring it from
        // 1 down to 0, not merely leave a zero alone.
        node->bMigration = 1;
        Settle();
        CHeritageDlg dialog(&t.view, node);
        dialog.show();
        auto* migration = Field<QCheckBox>(dialog, "migration");
        // isVisible() is also false while the parent is hidden, so this only has meaning after
        // show().
        EXPECT_EQ(migration->isVisible(), c.offered);
        ClickOk(dialog);
        EXPECT_EQ(node->bMigration, c.offered ? 1 : 0);
        ASSERT_EQ(node->GetBodyText()->lstParametres.size(), 1);
    }
}

// The description is shown as the item names, one per line, and OK rebuilds the items from the
// text.
TEST_F(ElementsMcdDlgTest, RuleDescriptionLinesBecomeItems)
{
    struct Case {
        QString description;
        QStringList items;
    };
    // Splitting an empty QString gives one empty string, so the second row makes sure that an
    // empty description yields no item instead of a nameless one.
    const Case cases[] = {
        {QStringLiteral("un\ndeux\ntrois"), {QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        CDrawRegle* rule = AddNewRegle(t.doc, &t.view, CPoint(500, 100));
        // This old item must disappear on OK, not remain beside the new ones.
        AddAttribute(rule, QStringLiteral("ancienne"));
        Settle();
        CRegleDlg dialog(&t.view, rule);
        dialog.show();
        EXPECT_EQ(Field<QPlainTextEdit>(dialog, "description")->toPlainText(), QStringLiteral("ancienne"));
        Field<QPlainTextEdit>(dialog, "description")->setPlainText(c.description);
        Click(Field<QRadioButton>(dialog, "moment0"));
        ClickOk(dialog);
        QStringList names;
        for (const CUnParametre* item : rule->GetBodyText()->lstParametres)
            names.append(item->strNom);
        EXPECT_EQ(names, c.items);
        // Choosing "moment0" stores 0 here.
        EXPECT_EQ(rule->bApresCreationTables, 0);
    }
}

} // namespace
