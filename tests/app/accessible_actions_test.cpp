// The ribbon and the menus driven through the accessibility interface alone, as a screen
// reader drives them: each action does what a click does, and answers before a dialog or a
// menu it opens has closed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QPushButton>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "app/action_table.h"
#include "app/ribbon_bar.h"
#include "dialogs/dlg_rubrique.h"
#include "model/un_parametre.h"
#include "view/zizarir_view.h"
#include "model/draw_kinds.h"
#include "shell_fixture.h"

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Runs the accessibility action `name` of `object`; false when it does not offer it.
bool Act(QObject* object, const QString& name)
{
    QAccessibleInterface* a = Accessible(object);
    if (!a || !a->actionInterface() || !a->actionInterface()->actionNames().contains(name))
        return false;
    a->actionInterface()->doAction(name);
    return true;
}

// The accessible item of `menu` read as `name`.
QAccessibleInterface* MenuItem(QMenu* menu, const QString& name)
{
    QAccessibleInterface* a = Accessible(menu);
    for (int i = 0; a && i < a->childCount(); ++i)
        if (a->child(i)->text(QAccessible::Name) == name)
            return a->child(i);
    return nullptr;
}

} // namespace

TEST(AccessibleActions, RibbonToolsAndSwitchesDoWhatAClickDoes)
{
    using namespace cmd;
    ShellFixture s;
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"), {QStringLiteral("Client"),
                                                                               QStringLiteral("Commande")})),
              nullptr);
    CZizarirDoc* doc = s.docs->Documents().first();
    CMFCRibbonBarZizarir* ribbon = s.frame->RibbonBar();
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();

    struct Row {
        int command;
        QString name, action;
        int tool;
    };
    const Row tools[] = {{ID_DRAW_ENTITE, QStringLiteral("Entité"), toggle, DrawType::Entite},
                         {ID_DRAW_SELECT, QStringLiteral("Sélection"), press, TOOL_SELECT},
                         {ID_DRAW_RELATION, QStringLiteral("Association"), press, DrawType::Relation},
                         {ID_DRAW_ARC, QStringLiteral("Lien"), toggle, DrawType::Arc},
                         {ID_DRAW_TITRE, QStringLiteral("Texte"), toggle, DrawType::Titre}};
    for (const Row& row : tools) {
        SCOPED_TRACE(row.name.toStdString());
        QWidget* button = ribbon->Control(row.command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Accessible(button)->text(QAccessible::Name), row.name);
        ASSERT_TRUE(Act(button, row.action));
        QCoreApplication::processEvents();
        EXPECT_EQ(doc->ToolKind(), row.tool);
        EXPECT_TRUE(Accessible(button)->state().checked);
    }

    // A check box of the ribbon switches the window's display as a click does, and says so.
    auto* rubriques = qobject_cast<QCheckBox*>(ribbon->Control(ID_AFFICHER_RUBRIQUE));
    ASSERT_NE(rubriques, nullptr);
    const bool shown = s.frame->Action(ID_AFFICHER_RUBRIQUE)->isChecked();
    ASSERT_TRUE(Act(rubriques, toggle));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.frame->Action(ID_AFFICHER_RUBRIQUE)->isChecked(), !shown);
    EXPECT_EQ(Accessible(rubriques)->state().checked, !shown);
    EXPECT_EQ(s.docs->ActiveFrame()->View()->m_bAfficherRubrique != 0, !shown);

    // The presentation button's "press" is its command, its "showMenu" opens the notations,
    // and an item chosen there closes the menu and sets the notation.
    auto* uml = qobject_cast<QToolButton*>(ribbon->Control(ID_UML));
    auto* mcd = qobject_cast<QToolButton*>(ribbon->Control(ID_MCD));
    ASSERT_TRUE(uml && mcd && mcd->menu());
    ASSERT_TRUE(Act(uml, press));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.frame->Action(ID_UML)->isChecked());
    EXPECT_FALSE(s.frame->Action(ID_MCD)->isChecked());

    // The menu, a window of its own, is found under its button.
    QAccessibleInterface* mcdAccessible = Accessible(mcd);
    ASSERT_GT(mcdAccessible->childCount(), 0);
    EXPECT_EQ(mcdAccessible->child(mcdAccessible->childCount() - 1)->object(), mcd->menu());

    bool chosenInTheOpenMenu = false;
    QObject::connect(mcd->menu(), &QMenu::aboutToShow, mcd->menu(), [&] {
        QTimer::singleShot(0, mcd->menu(), [&] {
            QAccessibleInterface* item = MenuItem(mcd->menu(), QStringLiteral("Flèche pour DF"));
            ASSERT_NE(item, nullptr);
            chosenInTheOpenMenu = mcd->menu()->isVisible();
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        });
    });
    ASSERT_TRUE(Act(mcd, QAccessibleActionInterface::showMenuAction()));
    EXPECT_FALSE(mcd->menu()->isVisible()); // the menu opens after the answer
    for (int i = 0; i < 20 && !s.frame->Action(ID_MCD_FLECHE)->isChecked(); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(chosenInTheOpenMenu);
    EXPECT_FALSE(mcd->menu()->isVisible());
    EXPECT_TRUE(s.frame->Action(ID_MCD_FLECHE)->isChecked());
    EXPECT_TRUE(s.frame->Action(ID_MCD)->isChecked());
}

TEST(AccessibleActions, AnActionThatOpensADialogAnswersBeforeTheDialogCloses)
{
    ShellFixture s;
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    QWidget* organiser = s.frame->RibbonBar()->Control(cmd::ID_WINDOW_MANAGER);
    ASSERT_NE(organiser, nullptr);

    // Whatever dialog opens is closed from inside its loop.
    QString opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->windowTitle();
            dialog->close();
        }
    });
    closer.start(0);
    ASSERT_TRUE(Act(organiser, QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(opened, QString()); // answered before the dialog opened
    // Then the click runs and its dialog opens.
    for (int i = 0; i < 50 && opened.isEmpty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(opened, QStringLiteral("Fenêtres"));
}

TEST(AccessibleActions, ADialogHearsTheClickOfABoxTickedByAScreenReader)
{
    ShellFixture s; // the program's accessibility in place
    CZizarirDoc doc;
    CUnParametre attribute;
    attribute.strNom = QStringLiteral("id_client");
    CDlgRubrique dialog(attribute, DrawType::Entite, &doc, false);
    dialog.show();
    auto* identifiant = dialog.findChild<QAbstractButton*>(QStringLiteral("identifiant"));
    auto* notNull = dialog.findChild<QAbstractButton*>(QStringLiteral("notNull"));
    ASSERT_TRUE(identifiant && notNull);
    ASSERT_TRUE(notNull->isVisible());
    // An identifier is NOT NULL by nature: the dialog hides that box when it hears the click.
    ASSERT_TRUE(Act(identifiant, QAccessibleActionInterface::toggleAction()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(identifiant->isChecked());
    EXPECT_FALSE(notNull->isVisible());
    dialog.reject();
}

TEST(AccessibleActions, TheMenuOpenOnTheDiagramIsFoundUnderIt)
{
    ShellFixture s;
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    QAccessibleInterface* sheet = Accessible(view);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(QAccessible::Name), QStringLiteral("Schéma"));
    const int closed = sheet->childCount();

    // A menu of the diagram, a window of its own, shown as the diagram shows its element menus.
    QMenu menu(view);
    menu.addAction(QStringLiteral("1,1"));
    menu.popup(view->mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(sheet->childCount(), closed + 1);
    QAccessibleInterface* open = sheet->child(closed);
    EXPECT_EQ(open->object(), &menu);
    EXPECT_EQ(sheet->indexOfChild(open), closed);
    EXPECT_EQ(MenuItem(&menu, QStringLiteral("1,1"))->role(), QAccessible::MenuItem);
    menu.hide();
    EXPECT_EQ(sheet->childCount(), closed);
}

TEST(AccessibleActions, NothingBehindAModalDialogAnswersAScreenReader)
{
    // Mouse and keys cannot reach the windows behind a modal dialog: neither can a screen
    // reader. Their buttons and menu items answer as disabled ones, and nothing happens.
    using namespace cmd;
    ShellFixture s;
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    CZizarirDoc* doc = s.docs->Documents().first();
    doc->m_settings.EpaisseurContourTexte += 1;
    doc->CommitEdit(CZizarirDoc::Commit::Snapshot);
    s.frame->UpdateActions();
    const qsizetype undoStates = doc->m_undoStack.size();
    ASSERT_TRUE(doc->CanUndo());

    QToolButton* annuler = nullptr;
    for (auto* button : s.frame->RibbonBar()->QuickAccessBar()->findChildren<QToolButton*>())
        if (Accessible(button)->text(QAccessible::Name) == QStringLiteral("Annuler"))
            annuler = button;
    ASSERT_NE(annuler, nullptr);
    QDockWidget* mld = s.frame->MldPane();
    // The pane's own "Fermer", in its title.
    auto* fermer = mld->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(fermer, nullptr);
    auto* mcd = qobject_cast<QToolButton*>(s.frame->RibbonBar()->Control(ID_MCD));
    ASSERT_TRUE(mcd && mcd->menu());
    QAccessibleInterface* fleche = MenuItem(mcd->menu(), QStringLiteral("Flèche pour DF"));
    ASSERT_NE(fleche, nullptr);
    ASSERT_TRUE(mld->isVisible());
    const bool flecheBefore = s.frame->Action(ID_MCD_FLECHE)->isChecked();

    QDialog dialog(s.frame.get());
    auto* inside = new QPushButton(QStringLiteral("Oui"), &dialog);
    bool insideClicked = false;
    QObject::connect(inside, &QPushButton::clicked, [&] { insideClicked = true; });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    const QString press = QAccessibleActionInterface::pressAction();
    for (QObject* behind : {static_cast<QObject*>(annuler), static_cast<QObject*>(fermer)}) {
        QAccessibleActionInterface* actions = Accessible(behind)->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().isEmpty());
        actions->doAction(press); // asked all the same
    }
    EXPECT_TRUE(fleche->actionInterface()->actionNames().isEmpty());
    fleche->actionInterface()->doAction(press);
    EXPECT_TRUE(Act(inside, press));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(insideClicked);
    EXPECT_EQ(doc->m_undoStack.size(), undoStates);
    EXPECT_TRUE(doc->CanUndo());
    EXPECT_TRUE(mld->isVisible());
    EXPECT_EQ(s.frame->Action(ID_MCD_FLECHE)->isChecked(), flecheBefore);

    // The dialog closed, the same actions reach their windows again.
    dialog.close();
    EXPECT_TRUE(Act(fermer, press));
    for (int i = 0; i < 10 && mld->isVisible(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(mld->isVisible());
}
