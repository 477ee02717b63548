// "Entité" and "Association": the attribute list and its buttons, the options that decide
// how the element reaches the logical model, the validation messages, and the runners the
// view's double click uses (OK reaches the SQL script, Cancel writes nothing).
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "widgets/list_ctrl_zizarir.h"
#include "dialog_fixture.h"
#include "dialogs/entite_relation_dlg.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_entite_uml.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/draw_texte.h"
#include "model/generation_job.h"
#include "mcd/draw_arc.h"
#include "mcd/leg_items.h"
#include "mcd/link_creation.h"
#include "dialogs/element_dialogs.h"
#include "view/zizarir_view.h"

namespace {

// Runs `action` on the modal dialog titled `title` once the next steps have opened it.
void WhenModal(const QString& title, std::function<void(QDialog*)> action, int tries = 200)
{
    // A modal dialog blocks its caller, so the action runs from a timer inside the dialog's own
    // event loop; this must therefore be called before the step that opens the dialog. The first
    // look comes at once, the next ones every 5 ms, at most 200 times, which is about one second
    // before the test fails. Title and action are captured by value because the calling frame may
    // be gone by then.
    QTimer::singleShot(tries == 200 ? 0 : 5, [title, action, tries] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The title is compared because another modal dialog may be on top, for instance "Entité"
        // while "Rubrique" is still to open; in that case the wait goes on.
        if (dialog && dialog->windowTitle() == title)
            action(dialog);
        else if (tries > 0)
            WhenModal(title, action, tries - 1);
        else
            ADD_FAILURE() << "no dialog " << title.toStdString();
    });
}

// Searching for QAbstractButton lets one helper serve push buttons, tool buttons, radio buttons
// and check boxes. The ASSERT leaves only this helper, so the calling test goes on after a missing
// button.
void Click(QWidget* parent, const char* name)
{
    auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // On the button's mark, where a wide check box takes the click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Gives null when there is no line edit of that name; the callers use the result directly.
QLineEdit* Edit(QWidget* parent, const char* name)
{
    return parent->findChild<QLineEdit*>(QString::fromLatin1(name));
}

class EntiteDlgTest : public DialogTest {
protected:
    // The commit comes first, then the flag and the jobs are cleared, so that a job or a
    // modification seen later was caused by the test itself.
    void SetUp() override
    {
        DialogTest::SetUp();
        entite = AddNewEntite(t.doc, &t.view, CRect(10, 10, 110, 60));
        t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        t.doc.SetModifiedFlag(false);
        t.launcher.jobs.clear();
    }

    // Appends to the element directly, without a commit or a notification. The attribute is
    // returned so that a test can fill in more of it; it belongs to the element's list from then
    // on.
    CUnParametre* AddAttribute(CDrawObj* element, const QString& name, int identifier = 0)
    {
        auto* p = new CUnParametre;
        p->strNom = name;
        p->bIdentifiant = identifier;
        element->GetBodyText()->lstParametres.append(p);
        return p;
    }

    // The texts of the list, row by row, columns joined with "|".
    static QStringList Rows(CEntiteRelationDlg& dialog)
    {
        QStringList rows;
        CListCtrlZizarir* list = dialog.Liste();
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) {
                // Key and tick cells carry a picture number instead of text. A cell without that
                // data reads as 0 and falls through to its text.
                const int picture = list->topLevelItem(r)->data(c, CListCtrlZizarir::PictureRole).toInt();
                cells.append(picture == 1 ? QStringLiteral("[clé]")
                             : picture == 2 ? QStringLiteral("[x]")
                                            : list->topLevelItem(r)->text(c));
            }
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }

    // The row data is an untyped pointer to the attribute. With no row selected it is null and the
    // name comes out empty.
    static QString SelectedName(CEntiteRelationDlg& dialog)
    {
        auto* p = static_cast<CUnParametre*>(dialog.Liste()->GetSelectedData());
        return p ? p->strNom : QString();
    }

    // The SQL script of the document's latest change notification.
    QString Script()
    {
        EXPECT_FALSE(t.launcher.jobs.empty());
        // The expectation above does not leave the function, so the empty list must be caught here
        // before back() is called.
        if (t.launcher.jobs.empty())
            return {};
        GenerationJob& job = *t.launcher.jobs.back();
        // The newest id is set to the job's own and closing stays false, so nothing tells the
        // generation to stop and it runs to its end in this thread.
        std::atomic<quint64> newest{job.id};
        std::atomic<bool> closing{false};
        return RunGenerationJob(job, StopToken(newest, closing, job.id, false)).sql.Text();
    }

    // An association tied to a new entity by legs of the given cardinalities.
    CDrawRelation* AssociationWithLegs(std::initializer_list<int> codes)
    {
        // Each leg gets an entity of its own. The boxes are 100 wide and start 200 apart, so they
        // never overlap, and each link ends at the centre of its box: for x = 200, at (250, 530).
        CDrawRelation* relation = AddNewRelation(t.doc, &t.view, CPoint(400, 300));
        int x = 200;
        for (int code : codes) {
            CDrawEntite* e = AddNewEntite(t.doc, &t.view, CRect(x, 500, x + 100, 560));
            CDrawArc* leg = CreateLink(t.doc, &t.view, relation, CPoint(400, 300), e, CPoint(x + 50, 530), {});
            EXPECT_NE(leg, nullptr);
            // The cardinality is not a field of the leg but an item in its body text, so it is
            // looked up by kind and overwritten there.
            CUnParametre* item = FirstItemOfKind(leg->GetBodyText()->lstParametres, PARAM_CARDINALITE);
            EXPECT_NE(item, nullptr);
            if (item)
                item->nCardinalite = code;
            x += 200;
        }
        return relation;
    }

    CDrawEntite* entite = nullptr;
};

TEST_F(EntiteDlgTest, ShowsTheAttributesWithTheirKeysAndTicks)
{
    // Only the identifier flag and the counter type are set here; the ticks for NOT NULL and
    // UNIQUE, as well as the logical name id_client, are worked out by the dialog.
    CUnParametre* id = AddAttribute(entite, QStringLiteral("id client"), 1);
    id->nFamille = TYPE_NUMERIQUE;
    id->nGenreNumerique = NUMERIQUE_COMPTEUR;
    CUnParametre* nom = AddAttribute(entite, QStringLiteral("nom"));
    // A logical name that is given is shown as it stands. This attribute is unique without being
    // an identifier, so only the UNIQUE column is ticked.
    nom->strNomLogique = QStringLiteral("nom_famille");
    nom->nLongueur[LONGUEUR_VARIABLE_ASCII] = 40;
    nom->bUnique = 1;
    CEntiteDlg dialog(&t.view, entite, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Entité"));
    QStringList headers;
    for (int c = 0; c < dialog.Liste()->columnCount(); ++c)
        headers.append(dialog.Liste()->headerItem()->text(c));
    EXPECT_EQ(headers, (QStringList{"Id", "Nom conceptuel", "Nom logique", "Type", "NOT NULL", "UNIQUE"}));
    EXPECT_EQ(Rows(dialog), (QStringList{"[clé]|id client|id_client|COUNTER|[x]|[x]", "|nom|nom_famille|VARCHAR(40)||[x]"}));
    EXPECT_EQ(dialog.Liste()->header()->sectionSize(3), 134);
}

TEST_F(EntiteDlgTest, TheDoubleClickRunnerAddsAnAttributeThatReachesTheScript)
{
    // Fills the table that FindElementDialog searches, so it has to come first.
    RegisterElementDialogs();
    AddAttribute(entite, QStringLiteral("id"), 1);
    CZizarirView view(&t.doc);
    // The view lives on the stack, so it is detached again before the test ends; the document must
    // not keep a pointer to it.
    t.doc.AttachView(&view);
    ElementDialogRunner runner = FindElementDialog(DrawType::Entite);
    ASSERT_TRUE(runner);
    // The handlers are nested in the order the dialogs open. The one for "Rubrique" is set up
    // before the click on "ajouter", because that click returns only once the attribute dialog has
    // closed; the entity is confirmed after that.
    WhenModal(QStringLiteral("Entité"), [](QDialog* dialog) {
        WhenModal(QStringLiteral("Rubrique"), [](QDialog* rubrique) {
            QTest::keyClicks(Edit(rubrique, "nom"), QStringLiteral("date naissance"));
            Click(rubrique, "typeDate");
            Click(rubrique, "ok");
        });
        Click(dialog, "ajouter");
        Click(dialog, "ok");
    });
    // The last value, -1, means that no attribute was double clicked. An index there opens that
    // attribute's editor at once.
    EXPECT_TRUE(runner(ElementDialogRequest{&view, entite, entite, -1}));
    t.doc.DetachView(&view);
    ASSERT_EQ(entite->GetBodyText()->lstParametres.size(), 2);
    EXPECT_EQ(entite->GetBodyText()->lstParametres[1]->strNom, QStringLiteral("date naissance"));
    const QString script = Script();
    // The space of the conceptual name has become an underscore in the column name, and the chosen
    // type is written next to it.
    EXPECT_TRUE(script.contains(QStringLiteral("date_naissance DATE"))) << script.toStdString();
    EXPECT_TRUE(t.doc.CanUndo());
}

TEST_F(EntiteDlgTest, OkWithoutChangeRecordsNoStepAndAChangeUndoesExactly)
{
    RegisterElementDialogs();
    CZizarirView view(&t.doc);
    t.doc.AttachView(&view);
    ElementDialogRunner runner = FindElementDialog(DrawType::Entite);
    ASSERT_TRUE(runner);
    // Runs the whole dialog once. A null string leaves the logical name alone, which is why isNull
    // is tested and not isEmpty.
    const auto ok = [&](const QString& logicalName) {
        WhenModal(QStringLiteral("Entité"), [logicalName](QDialog* dialog) {
            if (!logicalName.isNull())
                Edit(dialog, "nomLogique")->setText(logicalName);
            Click(dialog, "ok");
        });
        runner(ElementDialogRequest{&view, entite, entite, -1});
    };
    // Expects the modified flag to be clear on entry, since it checks the flag itself and not a
    // change in it.
    const auto okChangesNothing = [&] {
        const QByteArray before = ModelBytes();
        const qsizetype steps = t.doc.m_undoStack.size();
        ok(QString());
        EXPECT_TRUE(ModelBytes() == before);
        EXPECT_EQ(t.doc.m_undoStack.size(), steps);
        EXPECT_FALSE(t.doc.IsModified());
    };
    // A new entity as it was made: its empty comment is one empty line, shown as no text.
    okChangesNothing();

    // The first OK completes the attribute added by hand.
    AddAttribute(entite, QStringLiteral("code"));
    ok(QString());
    // The OK just before may have changed the document, so the flag is cleared for the next check.
    t.doc.SetModifiedFlag(false);
    const QByteArray before = ModelBytes();
    const qsizetype steps = t.doc.m_undoStack.size();
    // The same attribute goes through a second time: once completed, it must come out of the
    // dialog exactly as it went in.
    okChangesNothing();

    ok(QStringLiteral("t_entite"));
    EXPECT_FALSE(ModelBytes() == before);
    EXPECT_EQ(t.doc.m_undoStack.size(), steps + 1);
    EXPECT_TRUE(t.doc.IsModified());
    // A single undo is enough because the rename added exactly one step.
    t.doc.UndoRedo(true);
    EXPECT_TRUE(ModelBytes() == before);
    t.doc.DetachView(&view);
}

TEST_F(EntiteDlgTest, CancelWritesNothing)
{
    RegisterElementDialogs();
    AddAttribute(entite, QStringLiteral("code"));
    const QByteArray before = ModelBytes();
    CZizarirView view(&t.doc);
    t.doc.AttachView(&view);
    // An attribute is added and one is deleted, then the logical name is changed, so both the list
    // and the plain fields hold unsaved edits when "annuler" is clicked.
    WhenModal(QStringLiteral("Entité"), [](QDialog* dialog) {
        WhenModal(QStringLiteral("Rubrique"), [](QDialog* rubrique) {
            QTest::keyClicks(Edit(rubrique, "nom"), QStringLiteral("libelle"));
            Click(rubrique, "ok");
        });
        Click(dialog, "ajouter");
        Click(dialog, "supprimer");
        Edit(dialog, "nomLogique")->setText(QStringLiteral("t_entite"));
        Click(dialog, "annuler");
    });
    // The runner answers false for a cancelled dialog, where the accepted ones answer true.
    EXPECT_FALSE(FindElementDialog(DrawType::Entite)(ElementDialogRequest{&view, entite, entite, -1}));
    t.doc.DetachView(&view);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_TRUE(t.launcher.jobs.empty());
}

TEST_F(EntiteDlgTest, ADoubleClickOnAnAttributeEditsItAndClosesBothDialogs)
{
    RegisterElementDialogs();
    AddAttribute(entite, QStringLiteral("code"));
    AddAttribute(entite, QStringLiteral("libelle"));
    CZizarirView view(&t.doc);
    t.doc.AttachView(&view);
    // This handler clicks nothing. It only waits for the entity dialog to be up before it looks
    // for the attribute dialog.
    WhenModal(QStringLiteral("Entité"), [](QDialog*) {
        // The entity dialog opens the attribute editor by itself.
        WhenModal(QStringLiteral("Rubrique"), [](QDialog* rubrique) {
            EXPECT_EQ(Edit(rubrique, "nom")->text(), QStringLiteral("libelle"));
            Edit(rubrique, "nom")->setText(QStringLiteral("intitule"));
            Click(rubrique, "ok");
        });
    });
    // Index 1 is the second attribute, "libelle". The result is true although nobody clicked OK in
    // "Entité": accepting the attribute accepts the entity as well.
    EXPECT_TRUE(FindElementDialog(DrawType::Entite)(ElementDialogRequest{&view, entite, entite, 1}));
    t.doc.DetachView(&view);
    EXPECT_EQ(entite->GetBodyText()->lstParametres[1]->strNom, QStringLiteral("intitule"));
}

TEST_F(EntiteDlgTest, ListButtonsMoveDuplicateDeleteAndMarkTheIdentifier)
{
    for (const char* name : {"a", "b", "c"})
        AddAttribute(entite, QString::fromLatin1(name));
    CEntiteDlg dialog(&t.view, entite, nullptr);
    dialog.show();
    // Writes the dialog's attributes on one line, with a star behind each identifier, so that
    // order, names and key marks are compared together.
    auto names = [&] {
        QStringList list;
        for (const CUnParametre* p : dialog.Rubriques())
            list.append(p->strNom + (p->bIdentifiant ? QStringLiteral("*") : QString()));
        return list.join(QLatin1Char(' '));
    };
    struct Step {
        const char* select; // conceptual name to select, or "" to keep the selection
        const char* button;
        const char* names;
        const char* selected;
    };
    // Each step works on the list left by the one before. Moving the first row up or the last one
    // down changes nothing. A duplicate goes right below its source, gets the suffix _1 and is
    // selected. After a deletion the selection takes the row that moves up, or the new last row
    // when the end was deleted.
    const Step steps[] = {
        {"a", "haut", "a b c", "a"},
        {"a", "bas", "b a c", "a"},
        {"c", "bas", "b a c", "c"},
        {"a", "dupliquer", "b a a_1 c", "a_1"},
        {"b", "cle", "b* a a_1 c", "b"},
        {"c", "supprimer", "b* a a_1", "a_1"},
        {"b", "supprimer", "a a_1", "a"},
    };
    for (const Step& s : steps) {
        for (const CUnParametre* p : dialog.Rubriques()) {
            if (p->strNom == QString::fromLatin1(s.select))
                dialog.Liste()->SelectByData(p);
        }
        Click(&dialog, s.button);
        EXPECT_EQ(names(), QString::fromLatin1(s.names)) << s.button;
        EXPECT_EQ(SelectedName(dialog), QString::fromLatin1(s.selected)) << s.button;
    }
    // Two attributes remain. The second deletion needs no new selection because the first one
    // passes it to the remaining row.
    dialog.Liste()->SelectByData(dialog.Rubriques()[0]);
    Click(&dialog, "supprimer");
    Click(&dialog, "supprimer");
    EXPECT_TRUE(dialog.Rubriques().isEmpty());
    EXPECT_EQ(SelectedName(dialog), QString());
    // With nothing left to delete the button is disabled, so it cannot act on an empty selection.
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("supprimer"))->isEnabled());
}

TEST_F(EntiteDlgTest, TheAutomaticIdentifierFollowsTheSetting)
{
    struct Case {
        int setting;
        const char* pattern;
        const char* existing;
        const char* expected;
    };
    // Settings 0 to 3 combine "Id" and the entity name in either order, with or without an
    // underscore. Setting 10 uses the pattern instead, where [CLASSE] stands for the entity name
    // in upper or lower case. An existing num_Client makes the pattern's result num_Client_1,
    // whereas an existing Id_Client under setting 0 still ends in an attribute called Id_Client,
    // without a suffix.
    const Case cases[] = {
        {0, "", "", "Id_Client"},
        {1, "", "", "Client_Id"},
        {2, "", "", "IdClient"},
        {3, "", "Id_Client", "ClientId"},
        {0, "", "Id_Client", "Id_Client"},
        {10, "num_[CLASSE]", "", "num_Client"},
        {10, "num_[classe]", "num_Client", "num_Client_1"},
    };
    for (const Case& c : cases) {
        t.doc.m_settings.IdentifiantAutomatique = c.setting;
        ModelSettings::WriteFixedText(t.doc.m_settings.IdentifiantPersonnalise, QString::fromLatin1(c.pattern));
        // Empties the list left by the previous round, so that only the case's own existing
        // attribute can clash.
        DeleteParametreList(entite->GetBodyText()->lstParametres);
        if (*c.existing)
            AddAttribute(entite, QString::fromLatin1(c.existing));
        CEntiteDlg dialog(&t.view, entite, nullptr);
        dialog.show();
        // The name is typed but not confirmed: the identifier is made from the field's current
        // text and not from the entity's stored title.
        Edit(&dialog, "nom")->setText(QStringLiteral("Client"));
        auto* automatic = dialog.findChild<QToolButton*>(QStringLiteral("cleAuto"));
        // The button is offered only while the entity has no identifier. The existing attributes
        // of the cases are ordinary ones, so it is visible here and gone after the click.
        ASSERT_TRUE(automatic->isVisible());
        Click(&dialog, "cleAuto");
        const CUnParametre* id = dialog.Rubriques().last();
        EXPECT_EQ(id->strNom, QString::fromLatin1(c.expected)) << c.setting;
        EXPECT_TRUE(id->bIdentifiant);
        EXPECT_EQ(id->nFamille, TYPE_NUMERIQUE);
        EXPECT_EQ(id->nGenreNumerique, NUMERIQUE_COMPTEUR);
        EXPECT_FALSE(automatic->isVisible());
    }
}

TEST_F(EntiteDlgTest, RenamePrefixesOrReplacesInEveryName)
{
    CUnParametre* a = AddAttribute(entite, QStringLiteral("nom"));
    a->strNomLogique = QStringLiteral("nom_l");
    AddAttribute(entite, QStringLiteral("prenom"));
    struct Case {
        const char* searched;
        const char* replacement;
        const char* names;
    };
    // With no searched text the replacement goes in front of each name. Otherwise each occurrence
    // is replaced once: "n" to "nn" turns prenom into prennom. Empty logical names stay empty. In
    // the last case prenom becomes nom, which is already taken, and the first attribute gives way
    // as nom_1.
    const Case cases[] = {
        {"", "x_", "x_nom/x_nom_l x_prenom/"},
        {"n", "nn", "nnom/nnom_l prennom/"},
        {"", "", "nom/nom_l prenom/"},
        {"prenom", "nom", "nom_1/nom_l nom/"},
    };
    for (const Case& c : cases) {
        // No round confirms the entity dialog, so each one starts again from the original names of
        // the element.
        CEntiteDlg dialog(&t.view, entite, nullptr);
        dialog.show();
        WhenModal(QStringLiteral("Remplacement de caractères dans les noms de rubriques"), [&c](QDialog* rename) {
            Edit(rename, "caracteresARemplacer")->setText(QString::fromLatin1(c.searched));
            Edit(rename, "remplacerPar")->setText(QString::fromLatin1(c.replacement));
            Click(rename, "ok");
        });
        Click(&dialog, "renommer");
        QStringList names;
        for (const CUnParametre* p : dialog.Rubriques())
            names.append(p->strNom + QLatin1Char('/') + p->strNomLogique);
        EXPECT_EQ(names.join(QLatin1Char(' ')), QString::fromLatin1(c.names)) << c.searched << c.replacement;
    }
}

TEST_F(EntiteDlgTest, OkRefusesDuplicatesAndReservedNames)
{
    CDrawEntite* autre = AddNewEntite(t.doc, &t.view, CRect(300, 10, 400, 60));
    autre->m_pTitre->lstLignes = {QStringLiteral("Commande")};
    struct Case {
        const char* nomLogique;
        bool externe;
        const char* logique1;
        const char* nom2;
        const char* logique2;
        QStringList messages;
    };
    // In the first case the conceptual names differ, but the logical names Code and " code " are
    // equal once case and outer spaces are ignored. In the second there are no logical names and
    // the conceptual ones clash. Reserved words are refused in any case of letters, unless the
    // entity belongs to an external model.
    const Case cases[] = {
        {"", false, "Code", "x", " code ", {"Il existe des doublons dans les rubriques."}},
        {"", false, "", "code", "", {"Il existe des doublons dans les rubriques."}},
        {"order", false, "", "b", "", {"ORDER est un mot réservé SQL."}},
        {"Order", true, "", "b", "", {}},
        // A clash stops before the attribute check.
        {"COMMANDE", false, "", "code", "", {"Nom de l'entité déjà existant dans une autre entité"}},
        {"t_client", false, "", "code2", "", {}},
    };
    for (const Case& c : cases) {
        t.prompt.messages.clear();
        DeleteParametreList(entite->GetBodyText()->lstParametres);
        AddAttribute(entite, QStringLiteral("code"))->strNomLogique = QString::fromLatin1(c.logique1);
        AddAttribute(entite, QString::fromLatin1(c.nom2))->strNomLogique = QString::fromLatin1(c.logique2);
        // Name and option are set on the element before the dialog is built, so each case tests
        // what the dialog has loaded, whatever an accepted round wrote before.
        entite->m_bModeleExterne = c.externe;
        entite->m_pTitre->strNomLogique = QString::fromLatin1(c.nomLogique);
        CEntiteDlg dialog(&t.view, entite, nullptr);
        dialog.show();
        Click(&dialog, "ok");
        const QStringList& expected = c.messages;
        EXPECT_EQ(t.prompt.messages, expected) << c.nomLogique;
        // The dialog closes exactly when there was nothing to report.
        EXPECT_EQ(dialog.isVisible(), !expected.isEmpty()) << c.nomLogique;
    }
}

TEST_F(EntiteDlgTest, AUmlClassOpensItsAssociationOnlyInTheUmlPresentation)
{
    RegisterElementDialogs();
    CDrawRelation* relation = AddNewRelation(t.doc, &t.view, CPoint(300, 100));
    // The class box is a local object that is not added to the document; it leads to its
    // association only through m_pProprietaire.
    CDrawEntiteUML umlClass;
    umlClass.m_pProprietaire = relation;
    CZizarirView view(&t.doc);
    t.doc.AttachView(&view);
    for (const bool uml : {false, true}) {
        view.m_bUML = uml;
        bool shown = false;
        // The handler is set up only when a dialog is due. Without one it would run out of tries
        // and report a failure.
        if (uml)
            WhenModal(QStringLiteral("Association"), [&shown](QDialog* dialog) {
                shown = true;
                Click(dialog, "annuler");
            });
        FindElementDialog(DrawType::EntiteUML)(ElementDialogRequest{&view, &umlClass, &umlClass, -1});
        EXPECT_EQ(shown, uml);
        // In both presentations the runner must return with no dialog left open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    t.doc.DetachView(&view);
}

TEST_F(EntiteDlgTest, AnEntityWithoutANameIsRefused)
{
    const QByteArray before = ModelBytes();
    CEntiteDlg dialog(&t.view, entite, nullptr);
    dialog.show();
    auto* nom = dialog.findChild<QLineEdit*>(QStringLiteral("nom"));
    ASSERT_NE(nom, nullptr);
    // A single space must count as no name at all.
    nom->setText(QStringLiteral(" "));
    Click(&dialog, "ok");
    EXPECT_EQ(t.prompt.messages, QStringList{QStringLiteral("Le nom doit être renseigné.")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ModelBytes(), before);
    dialog.reject();
}

TEST_F(EntiteDlgTest, AnAssociationWithAOneOneLegCarriesNoAttributes)
{
    // The leg with cardinality 1,1 means the association gets no table of its own, so attributes
    // would have no place to go.
    CDrawRelation* relation = AssociationWithLegs({CARD_1_1, CARD_0_N});
    CRelationDlg dialog(&t.view, relation, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Association"));
    // One column fewer than the six of the entity dialog.
    EXPECT_EQ(dialog.Liste()->columnCount(), 5);
    auto* info = dialog.findChild<QLabel*>(QStringLiteral("information"));
    ASSERT_TRUE(info->isVisible());
    ASSERT_TRUE(dialog.InfoBulle().ShowTip(info));
    EXPECT_EQ(dialog.InfoBulle().ShownTitle(), QStringLiteral("Information"));
    EXPECT_EQ(dialog.InfoBulle().ShownText(),
              QStringLiteral("Seules les associations générant une table de correspondance peuvent être porteuses de rubriques"));
    EXPECT_FALSE(Edit(&dialog, "nomLogique")->isVisible());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("ajouter"))->isEnabled());
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("generationMld"))->isVisible());
    // Without a table of its own it cannot become an entity either.
    EXPECT_FALSE(dialog.findChild<QToolButton*>(QStringLiteral("transformer"))->isVisible());
}

TEST_F(EntiteDlgTest, AnOptionalLegAllowsAttributesOnlyWithTheCorrespondenceTable)
{
    // With 0,1 in place of 1,1 the correspondence table becomes a choice: the check box appears,
    // and ticking it opens the way for attributes.
    CDrawRelation* relation = AssociationWithLegs({CARD_0_1, CARD_0_N});
    CRelationDlg dialog(&t.view, relation, nullptr);
    dialog.show();
    auto* table = dialog.findChild<QCheckBox*>(QStringLiteral("tableCorrespondance"));
    auto* ajouter = dialog.findChild<QPushButton*>(QStringLiteral("ajouter"));
    ASSERT_TRUE(table->isVisible());
    EXPECT_EQ(table->text(), QStringLiteral("Générer une table de correspondance dans le MLD"));
    // Checked before and after the click, because the button has to follow the box at once and not
    // only at OK.
    EXPECT_FALSE(ajouter->isEnabled());
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(6, table->height() / 2));
    EXPECT_TRUE(ajouter->isEnabled());
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("information"))->isVisible());
    EXPECT_TRUE(dialog.findChild<QToolButton*>(QStringLiteral("transformer"))->isVisible());
    WhenModal(QStringLiteral("Rubrique"), [](QDialog* rubrique) {
        QTest::keyClicks(Edit(rubrique, "nom"), QStringLiteral("quantite"));
        Click(rubrique, "ok");
    });
    QTest::mouseClick(ajouter, Qt::LeftButton, {}, QPoint(6, ajouter->height() / 2));
    // The option is locked as soon as the association has an attribute, since removing the table
    // would leave that attribute without a home.
    EXPECT_FALSE(table->isEnabled());
    Click(&dialog, "ok");
    EXPECT_EQ(relation->bTableCorrespondance, 1);
    EXPECT_EQ(relation->GetBodyText()->lstParametres.size(), 1);
}

TEST_F(EntiteDlgTest, TheFictiveOptionShowsForAnAllIdentifierOrUnlinkedEntity)
{
    struct Case {
        int identifiers, others;
        bool leg, shown;
    };
    // An entity without a leg shows the option whatever its attributes. Once linked, it needs at
    // least one attribute and all of them identifiers: two identifiers show it, none at all hides
    // it, and one identifier with one ordinary attribute hides it too.
    const Case cases[] = {{0, 0, false, true}, {1, 1, false, true}, {0, 0, true, false}, {2, 0, true, true}, {1, 1, true, false}};
    bool linked = false;
    for (const Case& c : cases) {
        // The link is made once and stays for the following rounds, so the cases without a leg
        // have to come first in the table.
        if (c.leg && !linked) {
            linked = true;
            CDrawRelation* relation = AddNewRelation(t.doc, &t.view, CPoint(400, 300));
            CDrawArc* leg = CreateLink(t.doc, &t.view, relation, CPoint(400, 300), entite, CPoint(60, 35), {});
            // Stops the test before the next line, which follows the leg's pointer.
            ASSERT_NE(leg, nullptr);
            FirstItemOfKind(leg->GetBodyText()->lstParametres, PARAM_CARDINALITE)->nCardinalite = CARD_0_N;
        }
        DeleteParametreList(entite->GetBodyText()->lstParametres);
        for (int i = 0; i < c.identifiers; ++i)
            AddAttribute(entite, QStringLiteral("id%1").arg(i), 1);
        for (int i = 0; i < c.others; ++i)
            AddAttribute(entite, QStringLiteral("a%1").arg(i));
        CEntiteDlg dialog(&t.view, entite, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("fictive"))->isVisible(), c.shown)
            << c.identifiers << " " << c.others << " " << c.leg;
    }
}

TEST_F(EntiteDlgTest, ColumnWidthsAreKeptEvenAfterCancel)
{
    {
        // The inner block destroys the first dialog before the widths are read and a second dialog
        // is built from them.
        CEntiteDlg dialog(&t.view, entite, nullptr);
        dialog.show();
        dialog.Liste()->header()->resizeSection(1, 90);
        dialog.Liste()->header()->resizeSection(2, 400);
        Click(&dialog, "annuler");
    }
    // Column widths are a setting of the display and not part of the edit, so "annuler" does not
    // drop them. The 90 is kept as it is, while 400 is cut to 255.
    EXPECT_EQ(t.doc.m_settings.GetLargeurColonne(1), 90);
    EXPECT_EQ(t.doc.m_settings.GetLargeurColonne(2), 255);
    EXPECT_EQ(t.doc.m_settings.GetLargeurColonne(6), 125);
    CEntiteDlg again(&t.view, entite, nullptr);
    again.show();
    EXPECT_EQ(again.Liste()->header()->sectionSize(1), 90);
}

TEST_F(EntiteDlgTest, TheExternalModelOptionKeepsTheLogicalNameAsTyped)
{
    CEntiteDlg dialog(&t.view, entite, nullptr);
    dialog.show();
    auto* externe = dialog.findChild<QCheckBox*>(QStringLiteral("modeleExterne"));
    EXPECT_FALSE(externe->isVisible());
    // The option appears as soon as there is a logical name for it to apply to.
    Edit(&dialog, "nomLogique")->setText(QStringLiteral("Les Clients"));
    ASSERT_TRUE(externe->isVisible());
    QTest::mouseClick(externe, Qt::LeftButton, {}, QPoint(6, externe->height() / 2));
    // The second click takes the tick away again, and with it the exemption: the space in the name
    // is replaced by an underscore.
    QTest::mouseClick(externe, Qt::LeftButton, {}, QPoint(6, externe->height() / 2));
    EXPECT_EQ(Edit(&dialog, "nomLogique")->text(), QStringLiteral("Les_Clients"));
    QTest::mouseClick(externe, Qt::LeftButton, {}, QPoint(6, externe->height() / 2));
    // Typed again because the conversion changed the text in the field. This time the option is
    // on, so the space survives up to the entity.
    Edit(&dialog, "nomLogique")->setText(QStringLiteral("Les Clients"));
    Click(&dialog, "ok");
    EXPECT_EQ(entite->m_bModeleExterne, 1);
    EXPECT_EQ(entite->m_pTitre->strNomLogique, QStringLiteral("Les Clients"));
}

TEST_F(EntiteDlgTest, AnEntityNotSizedToAllItsRowsGrowsAfterItsDialogUpToTheAutomaticMaximum)
{
    RegisterElementDialogs();
    // Switches off the sizing to all rows, so that only the growth after a dialog, limited to 120,
    // can change the height.
    t.doc.m_settings.HauteurTouteRubriqueEntite = 0;
    t.doc.m_settings.HauteurAutoMaximumEntite = 120;
    CZizarirView view(&t.doc);
    t.doc.AttachView(&view);
    // Attributes added in "Entité", through "Rubrique" once per name, then OK.
    const auto addInDialog = [&](const QStringList& names) {
        WhenModal(QStringLiteral("Entité"), [names](QDialog* dialog) {
            // Each turn sets up its handler and then blocks in the click until that attribute
            // dialog has closed, so the names are added one after another and two handlers never
            // wait together.
            for (const QString& name : names) {
                WhenModal(QStringLiteral("Rubrique"), [name](QDialog* rubrique) {
                    QTest::keyClicks(Edit(rubrique, "nom"), name);
                    Click(rubrique, "typeDate");
                    Click(rubrique, "ok");
                });
                Click(dialog, "ajouter");
            }
            Click(dialog, "ok");
        });
        // The selection is set first, as a double click in the view would leave it; the edit then
        // starts from the centre of the box.
        view.m_lstSelection = {entite};
        view.EditObject(entite->m_rcEntite.CenterPoint(), entite);
    };
    // The content height is a stored value, so it is worked out again before it is read.
    const auto content = [&] {
        entite->UpdateTitleHeight(&view);
        return entite->m_nHauteurContenu;
    };
    const CRect before = entite->m_rcEntite;

    addInDialog({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")});
    const int grown = content();
    // These two conditions give the next check its meaning: the content needs more room than the
    // box had, but stays below the maximum, so the growth is neither absent nor cut off.
    ASSERT_GT(grown, before.Height());
    ASSERT_LT(grown, 120);
    EXPECT_EQ(entite->m_rcEntite, CRect(before.left, before.top, before.right, before.top + grown));
    // The box grew within the dialog's undo step.
    const auto entityAgain = [&] {
        // The test has a single entity, so the first one found is the right one. The cast on the
        // null result keeps both returns of the lambda at the same type.
        for (CDrawObj* e : t.doc.m_objets)
            if (auto* found = dynamic_cast<CDrawEntite*>(e))
                return found;
        return static_cast<CDrawEntite*>(nullptr);
    };
    // Lets anything the edit left in the event queue run before the undo.
    QCoreApplication::processEvents();
    t.doc.UndoRedo(true);
    // The undo rebuilds the model's objects, so the earlier pointer must not be used again; the
    // same goes for the redo below.
    entite = entityAgain();
    ASSERT_NE(entite, nullptr);
    EXPECT_EQ(entite->m_rcEntite, before);
    t.doc.UndoRedo(false);
    entite = entityAgain();
    ASSERT_NE(entite, nullptr);
    EXPECT_EQ(entite->m_rcEntite.Height(), grown);

    // Up to the maximum, and not beyond.
    addInDialog({QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3"), QStringLiteral("b4")});
    // Seven attributes now need more than 120, so a box of exactly 120 shows that the limit was
    // applied.
    ASSERT_GT(content(), 120);
    EXPECT_EQ(entite->m_rcEntite.Height(), 120);

    // A content beyond the maximum before the edit leaves the box as the user made it.
    entite->m_rcEntite.bottom = entite->m_rcEntite.top + 90;
    // The content was already above 120 before this edit, so the growth does not apply and the
    // height of 90 stays.
    addInDialog({QStringLiteral("c1")});
    EXPECT_EQ(entite->m_rcEntite.Height(), 90);

    // Without an edit the box keeps its size.
    entite->m_rcEntite.bottom = entite->m_rcEntite.top + 70;
    // Resetting the stored height forces it to be worked out again by the display change. That
    // alone must not resize the box, because no dialog was confirmed.
    entite->m_nHauteurContenu = 0;
    entite->OnDisplayChanged(&view);
    EXPECT_EQ(entite->m_rcEntite.Height(), 70);
    t.doc.DetachView(&view);
}

} // namespace
