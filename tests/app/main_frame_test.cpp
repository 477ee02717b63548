// The main window: its size on the screen, the ribbon's controls and their command ids,
// the looks, the status bar and the notation pictures.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QMdiArea>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

#include "app/action_table.h"
#include "app/ribbon_bar.h"
#include "model/draw_kinds.h"
#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"
#include "shell_fixture.h"

namespace {

// Asks Qt's accessibility interface instead of the widget's own property, so a name derived from
// the visible text counts as well. An object without an interface gives an empty string, which the
// callers' checks report as a failure without a null dereference.
QString AccessibleName(QObject* object)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

// Each separator becomes "-", so an expected list fixes the grouping of a menu as well as the
// order of its entries. A submenu shows up as its title and is not descended into.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts.append(a->isSeparator() ? QStringLiteral("-") : PlainText(a->text()));
    return texts;
}

} // namespace

TEST(MainFrame, FillsTheWorkAreaAtFirstStartAndKeepsTheWindowAsItWasLeft)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Declared outside the inner scope because it must outlive the first frame: it carries the
    // expected placement to the second one.
    QRect left;
    {
        // No placement kept yet: the whole work area, maximised.
        ShellFixture s;
        QCoreApplication::processEvents();
        EXPECT_EQ(s.frame->frameGeometry(), area);
        EXPECT_TRUE(s.frame->isMaximized());
        // The person makes it smaller and quits.
        s.frame->showNormal();
        // Position and size both differ from the work area. An area of 1000 by 800 at the origin
        // gives 500 by 400 at (40, 30), so a restored window cannot be mistaken for the
        // first-start default.
        s.frame->setGeometry(area.x() + 40, area.y() + 30, area.width() / 2, area.height() / 2);
        QCoreApplication::processEvents();
        // Read back after the events have run, since the window system may adjust the rectangle
        // that was asked for. What the window really had is what the next start has to reproduce.
        left = s.frame->geometry();
        ASSERT_TRUE(s.frame->close());
    }
    // The next start takes the window as it was left: the shell fixture clears the profile,
    // so the frame is made here.
    SettingsProfile profile;
    CMainFrame again(&profile);
    again.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(again.isMaximized());
    EXPECT_EQ(again.geometry(), left);
}

TEST(MainFrame, RibbonPanelsHoldTheirCommandsWithTheirLabels)
{
    ShellFixture s;
    CMFCRibbonBarZizarir* ribbon = s.frame->RibbonBar();
    EXPECT_EQ(ribbon->PanelCaptions(), (QStringList{QStringLiteral("Formalisme"), QStringLiteral("Affichage"),
                                                     QStringLiteral("Pointeur"), QStringLiteral("MCD"),
                                                     QStringLiteral("Illustration"), QStringLiteral("Edition"),
                                                     QStringLiteral("Fenêtres")}));
    EXPECT_EQ(ribbon->CategoryTabs()->tabText(0), QStringLiteral("Zizarir"));

    // What a person reads on each control, by command id.
    const std::pair<int, const char*> labelled[] = {
        {32773, "Sélection"}, {33195, "Prof"}, {32771, "Entité"}, {32772, "Association"}, {33163, "Héritage"},
        {33164, "Contrainte"}, {33165, "CIF"}, {33166, "Règle"}, {33173, "Lien"}, {32775, "Cassure"},
        {33143, "Sous-modèle"}, {32776, "Texte"}, {33167, "Ligne"}, {33171, "Flèche"}, {33168, "Rectangle"},
        {33170, "Ellipse"}, {33196, "Crayon"}, {33172, "Image"}, {33108, "Rubriques"}, {33126, "Types données"},
        {33130, "Illustrations"}, {33182, "Zoom      100%"}, {33181, "Ajuster à la fenêtre"}, {33128, "50%"},
        {32790, "100%"}, {33129, "150%"}, {33222, "Vue"}, {131, "Organiser"}, {32787, "Propriétés"},
        {33149, "MLD textuel"}, {33147, "Script LDD"}};
    for (const auto& [id, label] : labelled) {
        QWidget* control = ribbon->Control(id);
        // Stops the test at a missing control, because the next line dereferences it. The id is
        // streamed so that the failure tells which row of the table it was.
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->property("commandId").toInt(), id);
        // Stays empty for a control that is neither a button nor a label, so such a control fails
        // the comparison below and is not skipped.
        QString shown;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            shown = button->text();
        else if (auto* text = qobject_cast<QLabel*>(control))
            shown = text->text();
        EXPECT_EQ(shown, QString::fromUtf8(label)) << id;
    }
    // The loop above accepts any kind of button, so the check box type needs its own check, done
    // here for two of the controls.
    EXPECT_TRUE(qobject_cast<QCheckBox*>(ribbon->Control(33108)));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(ribbon->Control(33147)));
    QSlider* zoom = ribbon->ZoomSlider();
    // The slider has to be the very widget registered under its command id, not a second one. Its
    // value of 100 at start agrees with the "Zoom      100%" label checked above.
    EXPECT_EQ(ribbon->Control(32783), zoom);
    EXPECT_EQ(zoom->minimum(), 0);
    EXPECT_EQ(zoom->maximum(), 200);
    EXPECT_EQ(zoom->value(), 100);

    // The Edition panel's picture buttons, in their order.
    const int edition[] = {33132, 33109, 33133, 33250, 33197, 33185, 33120, 33122, 33199, 33121, 33198,
                           33123, 33155, 33157, 33158, 33159, 33160, 33161, 33212, 33213, 33214};
    // These buttons show no text, so a missing picture would leave an empty button. That is why
    // the icon is checked along with the style.
    for (int id : edition) {
        auto* button = qobject_cast<QToolButton*>(ribbon->Control(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << id;
        EXPECT_FALSE(button->icon().isNull()) << id;
    }
    // The notation menus.
    auto* mcd = qobject_cast<QToolButton*>(ribbon->Control(33180));
    ASSERT_NE(mcd, nullptr);
    EXPECT_EQ(MenuTexts(mcd->menu()),
              (QStringList{QStringLiteral("Standard"), QStringLiteral("Flèche pour DF"), QStringLiteral("Asso simplifiée")}));
    auto* mld = qobject_cast<QToolButton*>(ribbon->Control(32788));
    EXPECT_EQ(MenuTexts(mld->menu()), (QStringList{QStringLiteral("Standard"), QStringLiteral("Crow’s foot")}));
}

TEST(MainFrame, PanelsFoldIntoMenusWhenTheWindowIsNarrow)
{
    ShellFixture s;
    CMFCRibbonBarZizarir* ribbon = s.frame->RibbonBar();
    // Wide enough for all the panels, so this sets the unfolded state from which the natural width
    // is measured below.
    ribbon->FoldToWidth(5000);
    for (const QString& caption : ribbon->PanelCaptions())
        EXPECT_FALSE(ribbon->IsFolded(caption)) << caption.toStdString();

    // One pixel short: the least used panel folds, and only that one.
    ribbon->CategoryPage()->layout()->invalidate();
    const int full = ribbon->CategoryPage()->layout()->sizeHint().width();
    ribbon->FoldToWidth(full - 1);
    // Comparing two booleans checks both directions at once: "Edition" must be folded, and each
    // other panel must not be.
    for (const QString& caption : ribbon->PanelCaptions())
        EXPECT_EQ(ribbon->IsFolded(caption), caption == QStringLiteral("Edition")) << caption.toStdString();
    QToolButton* edition = nullptr;
    // The button that stands in for a folded panel carries the caption as its text, which is how
    // it is found here.
    for (QToolButton* b : ribbon->findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("Edition"))
            edition = b;
    ASSERT_NE(edition, nullptr);
    const QList<QAction*> items = edition->menu()->actions();
    ASSERT_FALSE(items.isEmpty());
    // The menu holds the frame's own action objects, not copies, so enabling, ticks and triggers
    // are shared with the rest of the window.
    EXPECT_EQ(items.first(), s.frame->Action(cmd::ID_EDIT_CUT_ZIZARIR));
    EXPECT_TRUE(items.contains(s.frame->Action(cmd::ID_GRILLE_0)));

    // Ten pixels cannot hold any panel open, so this is the other end of the range: everything
    // folded.
    ribbon->FoldToWidth(10);
    for (const QString& caption : ribbon->PanelCaptions())
        EXPECT_TRUE(ribbon->IsFolded(caption)) << caption.toStdString();
}

TEST(MainFrame, AtASmallLaptopsWidthEveryCommandIsWithinReach)
{
    ShellFixture s;
    CMFCRibbonBarZizarir* ribbon = s.frame->RibbonBar();
    ribbon->FoldToWidth(1366);
    // What a folded panel's menu offers, submenus and embedded controls included.
    const std::function<void(QMenu*, QList<QAction*>&, QList<QMenu*>&)> offered =
        [&offered](QMenu* menu, QList<QAction*>& actions, QList<QMenu*>& menus) {
            menus.append(menu);
            for (QAction* action : menu->actions()) {
                actions.append(action);
                if (action->menu())
                    offered(action->menu(), actions, menus);
            }
        };
    // Counts the folded panels so that the test cannot pass by skipping them all; the check after
    // the loop needs at least one.
    int folded = 0;
    for (QWidget* panel : ribbon->Panels()) {
        const QString caption = panel->accessibleName();
        if (!ribbon->IsFolded(caption))
            continue;
        ++folded;
        QToolButton* fold = nullptr;
        // The text alone is not enough, since another button may read the same as a caption. The
        // match must also have a menu and be visible relative to the ribbon, which holds even if
        // the ribbon itself is not on screen.
        for (QToolButton* b : ribbon->findChildren<QToolButton*>())
            if (b->text() == caption && b->menu() && b->isVisibleTo(ribbon))
                fold = b;
        ASSERT_NE(fold, nullptr) << caption.toStdString();
        QList<QAction*> actions;
        QList<QMenu*> menus;
        offered(fold->menu(), actions, menus);
        for (QWidget* control : panel->findChildren<QWidget*>()) {
            const QVariant id = control->property("commandId");
            // Widgets without a command id are mere containers or decoration, and labels give
            // nothing to press, so neither has to be found in the menu.
            if (!id.isValid() || qobject_cast<QLabel*>(control))
                continue;
            // A command counts as reached in four ways: by the frame's own action, by an action
            // named after the id such as "fold33108", by an embedded slider in the case of the
            // zoom, or by a drop-down whose own menu hangs somewhere in the folded one.
            bool reached = false;
            for (QAction* a : actions) {
                reached = reached || a == s.frame->Action(id.toInt())
                          || a->objectName() == QStringLiteral("fold%1").arg(id.toInt());
                if (auto* embedded = qobject_cast<QWidgetAction*>(a))
                    reached = reached || (id.toInt() == cmd::ID_MCD_ZOOM && embedded->defaultWidget()->findChild<QSlider*>());
            }
            if (auto* button = qobject_cast<QToolButton*>(control); button && button->menu())
                reached = reached || menus.contains(button->menu());
            EXPECT_TRUE(reached) << caption.toStdString() << " " << id.toInt();
        }
    }
    EXPECT_GT(folded, 0);

    // The menu's slider and buttons move the ribbon's zoom (a model is open).
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    // Folds everything, so the panel with the zoom is sure to offer its slider through a menu.
    ribbon->FoldToWidth(10);
    QSlider* slider = nullptr;
    // Takes the last match if the ribbon holds several sliders of this name; the assertion after
    // it covers the case of none.
    for (QSlider* candidate : ribbon->findChildren<QSlider*>(QStringLiteral("foldZoomSlider")))
        slider = candidate;
    ASSERT_NE(slider, nullptr);
    slider->setValue(150);
    EXPECT_EQ(ribbon->ZoomSlider()->value(), 150);
    // The step button is found by its accessible name among the slider's neighbours. One click
    // goes from 150 to 160, and both sliders must show it: the menu drives the ribbon's zoom, and
    // the ribbon's new value comes back to the menu.
    for (QToolButton* b : slider->parentWidget()->findChildren<QToolButton*>())
        if (b->accessibleName() == QStringLiteral("Zoom avant"))
            b->click();
    EXPECT_EQ(ribbon->ZoomSlider()->value(), 160);
    EXPECT_EQ(slider->value(), 160);
}

TEST(MainFrame, EveryControlHasANameForScreenReaders)
{
    ShellFixture s;
    int checked = 0;
    for (QWidget* w : s.frame->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QSlider*>(w))
            continue;
        if (w->objectName().startsWith(QStringLiteral("qt_")))
            continue; // the dock widgets' own title buttons
        // Trimmed first, so a name made of blanks counts as missing. The class and object name are
        // printed because a nameless control would otherwise be hard to identify.
        EXPECT_FALSE(AccessibleName(w).trimmed().isEmpty()) << w->metaObject()->className() << " "
                                                              << w->objectName().toStdString();
        ++checked;
    }
    // A lower bound instead of an exact count: it catches a search that finds hardly anything, yet
    // lets controls be added without touching the test.
    EXPECT_GT(checked, 60);
    EXPECT_EQ(AccessibleName(s.frame->RibbonBar()->Control(33180)), QStringLiteral("MCD"));
    // This button shows a picture and no text, so its name cannot come from a visible label and
    // has to be set on purpose.
    EXPECT_EQ(AccessibleName(s.frame->RibbonBar()->Control(33250)), QStringLiteral("Supprimer"));
}

TEST(MainFrame, CommandsOfLaterStepsAreDisabledAndTheFileCommandsFollowTheActiveDocument)
{
    ShellFixture s;
    CMFCRibbonBarZizarir* ribbon = s.frame->RibbonBar();
    // A sample across the panels: drawing tools, an edit button, a notation menu, a display box
    // and the zoom slider. All are out of use while no document is open.
    for (int id : {32771, 32773, 33132, 33180, 33108, 32783})
        EXPECT_FALSE(ribbon->Control(id)->isEnabled()) << id;
    EXPECT_FALSE(ribbon->ZoomLabel()->isEnabled());
    EXPECT_TRUE(s.frame->Action(cmd::ID_FILE_NEW)->isEnabled());
    EXPECT_TRUE(s.frame->Action(cmd::ID_FILE_OPEN)->isEnabled());
    EXPECT_FALSE(s.frame->Action(cmd::ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(s.frame->Action(cmd::ID_FILE_CLOSE)->isEnabled());
    EXPECT_FALSE(ribbon->Control(33222)->isEnabled());
    EXPECT_FALSE(s.frame->Action(cmd::IDC_EDIT_COMPL)->isEnabled());

    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    EXPECT_TRUE(s.frame->Action(cmd::ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(s.frame->Action(cmd::ID_FILE_CLOSE)->isEnabled());
    // "Vue" has nothing to switch in a model without urbanisation views.
    EXPECT_FALSE(ribbon->Control(33222)->isEnabled());
    EXPECT_TRUE(s.frame->Action(cmd::IDC_EDIT_TYPES_PREDEF)->isEnabled());
    EXPECT_TRUE(s.frame->Action(cmd::IDC_EDIT_COMPL)->isEnabled());

    // No events are processed between the trigger and the checks, so the document has to be gone,
    // and the save command off, by the time trigger() returns.
    s.frame->Action(cmd::ID_FILE_CLOSE)->trigger();
    EXPECT_TRUE(s.docs->Documents().isEmpty());
    EXPECT_FALSE(s.frame->Action(cmd::ID_FILE_SAVE)->isEnabled());
}

TEST(MainFrame, ToolButtonsFollowTheModelThePresentationAndTheCurrentTool)
{
    using namespace cmd;
    ShellFixture s;
    const auto enabled = [&](int id) { return s.frame->Action(id)->isEnabled(); };
    const auto ticked = [&](int id) { return s.frame->Action(id)->isChecked(); };
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    EXPECT_TRUE(enabled(ID_DRAW_SELECT) && ticked(ID_DRAW_SELECT));
    EXPECT_FALSE(enabled(ID_DRAW_CASSER_ARC)); // nothing to break in a model without links

    // Inheritance is picked on purpose before the presentations change. It stays in use under UML
    // and goes out of use under MLD, which makes it the tool that has to give way in the loop
    // below.
    s.frame->Action(ID_DRAW_HERITAGE)->trigger();
    EXPECT_EQ(s.docs->Documents().first()->ToolKind(), DrawType::Heritage);
    EXPECT_TRUE(ticked(ID_DRAW_HERITAGE));
    EXPECT_FALSE(ticked(ID_DRAW_SELECT));

    // Per presentation: MCD all, UML no CIF, MLD neither CIF nor inheritance, rule or
    // constraint; a tool that goes out of use gives way to the select tool.
    struct Row { int presentation; bool cif, heritage, regle, contrainte, entite; };
    // The order of the rows matters. MLD must come after the inheritance tool was chosen, and MCD
    // comes last to show that a tool coming back into use is not chosen again by itself.
    const Row rows[] = {{ID_UML, false, true, true, true, true},
                        {ID_MLD, false, false, false, false, true},
                        {ID_MCD, true, true, true, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.presentation);
        s.frame->Action(row.presentation)->trigger();
        EXPECT_EQ(enabled(ID_DRAW_CIF), row.cif);
        EXPECT_EQ(enabled(ID_DRAW_HERITAGE), row.heritage);
        EXPECT_EQ(enabled(ID_DRAW_REGLE), row.regle);
        EXPECT_EQ(enabled(ID_DRAW_CONTRAINTE), row.contrainte);
        EXPECT_EQ(enabled(ID_DRAW_ENTITE), row.entite);
        // The association tool has no column of its own because it follows the entity tool in all
        // three presentations.
        EXPECT_EQ(enabled(ID_DRAW_RELATION), row.entite);
    }
    // Inheritance is enabled again by the last row, yet the select tool stays current: the
    // fallback made under MLD is permanent, not a pause.
    EXPECT_EQ(s.docs->Documents().first()->ToolKind(), TOOL_SELECT);
    EXPECT_TRUE(ticked(ID_DRAW_SELECT));
    EXPECT_FALSE(ticked(ID_DRAW_HERITAGE));

    s.frame->Action(ID_DRAW_ENTITE)->trigger();
    EXPECT_TRUE(ticked(ID_DRAW_ENTITE));
    // Closing the last document must clear the tick as well as the enabled state, or a greyed
    // button would still look pressed. The select tool goes out of use too.
    s.frame->Action(ID_FILE_CLOSE)->trigger();
    EXPECT_FALSE(enabled(ID_DRAW_ENTITE));
    EXPECT_FALSE(ticked(ID_DRAW_ENTITE));
    EXPECT_FALSE(enabled(ID_DRAW_SELECT));
}

TEST(MainFrame, AToolChosenInOneModelsWindowAppliesInAnothers)
{
    using namespace cmd;
    ShellFixture s;
    // The window leaves its maximised state and takes a fixed size, so the place of the click
    // below does not hang on the size of the screen.
    s.frame->showNormal();
    s.frame->resize(1600, 1100);
    CZizarirDoc* a = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    CZizarirDoc* b = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("b.duz")));
    ASSERT_TRUE(a && b);
    // The model opened last would be the active one, so the first is activated explicitly before
    // the tool is chosen there.
    s.frame->MdiArea()->setActiveSubWindow(s.docs->FramesOf(a).at(0));
    s.frame->Action(ID_DRAW_ENTITE)->trigger();
    CChildFrame* second = s.docs->FramesOf(b).at(0);
    s.frame->MdiArea()->setActiveSubWindow(second);
    // Lets the change of active window take effect before the document and the ticks are looked
    // at; the assertion after it confirms that the second model is really the active one.
    QCoreApplication::processEvents();
    ASSERT_EQ(s.docs->ActiveDocument(), b);
    EXPECT_TRUE(s.frame->Action(ID_DRAW_ENTITE)->isChecked());
    EXPECT_FALSE(s.frame->Action(ID_DRAW_SELECT)->isChecked());

    // A click on the second model's sheet makes an entity there, and only there.
    const auto entities = [](const CZizarirDoc* doc) {
        // Counts by type, so that other kinds of objects in the list do not affect the numbers.
        return std::count_if(doc->m_objets.cbegin(), doc->m_objets.cend(),
                             [](const CDrawObj* e) { return e->GetType() == DrawType::Entite; });
    };
    QWidget* sheet = second->View()->viewport();
    QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(40, 30));
    // Each model starts with one entity. The click brings the second model to 1 + 1 = 2, and the
    // first must still have its 1.
    EXPECT_EQ(entities(b), 2);
    EXPECT_EQ(entities(a), 1);
}

TEST(MainFrame, FileMenuListsTheCommandsAndTheRecentDocuments)
{
    ShellFixture s;
    CMFCRibbonBarZizarir* ribbon = s.frame->RibbonBar();
    ASSERT_EQ(ribbon->ApplicationMenuBar()->actions().size(), 1);
    EXPECT_EQ(ribbon->ApplicationMenuBar()->actions().first(), ribbon->FileMenu()->menuAction());
    EXPECT_EQ(ribbon->FileMenu()->title(), QStringLiteral("Fichier"));
    EXPECT_EQ(MenuTexts(ribbon->FileMenu()),
              (QStringList{QStringLiteral("Nouveau"), QStringLiteral("Ouvrir..."), QStringLiteral("Enregistrer"),
                           QStringLiteral("Enregistrer sous..."), QStringLiteral("Fermer"), QStringLiteral("Imprimer"),
                           QStringLiteral("Exporter"), QStringLiteral("Paramètres LDD"), QStringLiteral("Urbanisation"),
                           QStringLiteral("Rétroconception"), QStringLiteral("À propos"), QStringLiteral("-"),
                           QStringLiteral("Documents récents"), QStringLiteral("-"), QStringLiteral("Annuler"),
                           QStringLiteral("Rétablir"), QStringLiteral("Quitter")}));
    EXPECT_EQ(s.frame->Action(cmd::ID_FILE_OPEN)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_FALSE(ribbon->RecentMenu()->isEnabled()); // nothing opened yet

    const QString a = s.WriteModel(QStringLiteral("a.duz"));
    const QString b = s.WriteModel(QStringLiteral("b.duz"));
    s.docs->OpenDocumentFile(a);
    s.docs->OpenDocumentFile(b);
    // The menu is filled from the list handed over here; the most recent document comes first, so
    // the one opened last gets number 1.
    ribbon->SetRecentFiles(s.recent->Files());
    EXPECT_TRUE(ribbon->RecentMenu()->isEnabled());
    EXPECT_EQ(MenuTexts(ribbon->RecentMenu()),
              (QStringList{QStringLiteral("1 ") + QDir::toNativeSeparators(b), QStringLiteral("2 ") + QDir::toNativeSeparators(a)}));
    QString chosen;
    QObject::connect(ribbon, &CMFCRibbonBarZizarir::recentFileChosen, [&chosen](const QString& p) { chosen = p; });
    ribbon->RecentMenu()->actions().at(1)->trigger();
    // Entry 1 is the one labelled 2, the older document. The signal must carry the path as it was
    // opened, without the number and without the native separators used for display.
    EXPECT_EQ(chosen, a);

    // The quick-access bar.
    QList<int> quick;
    for (QToolButton* button : ribbon->QuickAccessBar()->findChildren<QToolButton*>())
        quick.append(button->property("commandId").toInt());
    // The children come in the order they were added, so this pins the sequence of the buttons as
    // well as the set of commands.
    EXPECT_EQ(quick, (QList<int>{57600, 57601, 57603, 57608, 33138, 33139, 33134}));
}

TEST(MainFrame, LooksHaveNeutralNamesAndAreRemembered)
{
    {
        ShellFixture s;
        EXPECT_EQ(s.frame->AppLook(), 210);
        QAction* blackStyle = s.frame->Action(216);
        QStringList names;
        for (int id : {210, 215, 216, 217, 218, 219})
            names.append(PlainText(s.frame->Action(id)->text()));
        EXPECT_EQ(names, (QStringList{QStringLiteral("Par défaut"), QStringLiteral("Style bleu"),
                                      QStringLiteral("Style noir"), QStringLiteral("Style argenté"),
                                      QStringLiteral("Style cyan"), QStringLiteral("Classique")}));
        blackStyle->trigger();
        EXPECT_EQ(s.frame->AppLook(), 216);
        EXPECT_TRUE(blackStyle->isChecked());
        EXPECT_FALSE(s.frame->Action(210)->isChecked());
        // The setting must be written as soon as the look is chosen, not when the window closes,
        // since the frame is still open here.
        EXPECT_EQ(QSettings().value(QStringLiteral("Workspace/ApplicationLook")).toInt(), 216);
        // A second frame reads the look back (the fixture's profile is cleared, so read it directly).
        SettingsProfile profile;
        CMainFrame again(&profile);
        EXPECT_EQ(again.AppLook(), 216);
        s.frame->Action(210)->trigger();
    }
    // A value from elsewhere is kept and written back as it was.
    QSettings().setValue(QStringLiteral("Workspace/ApplicationLook"), 300);
    SettingsProfile profile;
    CMainFrame odd(&profile);
    EXPECT_EQ(odd.AppLook(), 300);
    EXPECT_EQ(QSettings().value(QStringLiteral("Workspace/ApplicationLook")).toInt(), 300);
    // Choosing a look writes the setting, so the clearing has to come after it. Together they
    // leave the next test a default look and an empty profile.
    odd.OnApplicationLook(210);
    QSettings().clear();
}

TEST(MainFrame, StatusBarSaysReadyAndShowsThePointer)
{
    ShellFixture s;
    EXPECT_EQ(s.frame->StatusText()->text(), QStringLiteral("Prêt"));
    EXPECT_TRUE(s.frame->PositionText()->text().isEmpty());
    // Negative, zero and four-digit values cover the format: a minus sign is kept, 1234 gets no
    // thousands separator, and two blanks part the coordinates.
    s.frame->ShowMousePosition(CPoint(-12, 5));
    EXPECT_EQ(s.frame->PositionText()->text(), QStringLiteral("x=-12  y=5"));
    s.frame->ShowMousePosition(CPoint(1234, 0));
    EXPECT_EQ(s.frame->PositionText()->text(), QStringLiteral("x=1234  y=0"));
}

TEST(MainFrame, OnlyTheActiveWindowShowsWhereThePointerIs)
{
    ShellFixture s;
    s.frame->showNormal();
    s.frame->resize(1600, 1100);
    CZizarirDoc* a = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    CZizarirDoc* b = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("b.duz")));
    ASSERT_TRUE(a && b);
    // Both sheets have to be laid out next to each other, so that a move can be delivered to the
    // inactive one as well.
    s.frame->MdiArea()->tileSubWindows();
    ASSERT_EQ(s.docs->ActiveDocument(), b);
    // Sends the event straight to the sheet without moving the real pointer or clicking, so the
    // active window stays the same throughout.
    const auto move = [](CChildFrame* frame, QPoint at) {
        QWidget* sheet = frame->View()->viewport();
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(sheet->mapToGlobal(at)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &event);
    };
    move(s.docs->FramesOf(b).at(0), QPoint(30, 40));
    EXPECT_EQ(s.frame->PositionText()->text(), QStringLiteral("x=30  y=40"));
    move(s.docs->FramesOf(a).at(0), QPoint(50, 60));
    // The move over the inactive window must leave the text of the active one, and not write 50
    // and 60 over it.
    EXPECT_EQ(s.frame->PositionText()->text(), QStringLiteral("x=30  y=40"));

    // With a window left the position stays; with none it goes.
    s.docs->FramesOf(b).at(0)->close();
    // The closing of a window takes full effect when its events have run, so both the window count
    // and the status bar are read after this.
    QCoreApplication::processEvents();
    ASSERT_EQ(s.WindowCount(), 1);
    EXPECT_EQ(s.frame->PositionText()->text(), QStringLiteral("x=30  y=40"));
    s.docs->FramesOf(a).at(0)->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(s.WindowCount(), 0);
    EXPECT_EQ(s.frame->PositionText()->text(), QString());
}

TEST(MainFrame, ModelWindowsShowTheProgramsIcon)
{
    ShellFixture s;
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    const QIcon icon = s.docs->ActiveFrame()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The desktop entry's picture: a dark blue tile, the white boxes of two entities on it.
    const QImage small = icon.pixmap(QSize(32, 32)).toImage();
    // An icon may return a smaller picture than asked for. The exact size is needed because the
    // two points below are fixed pixel positions.
    ASSERT_EQ(small.size(), QSize(32, 32));
    // The first point lies near the left edge, halfway down, on the tile itself; the second lies
    // inside one of the boxes. Both are compared as lower-case hexadecimal colours.
    EXPECT_EQ(small.pixelColor(2, 16).name(), QStringLiteral("#1f4e79"));
    EXPECT_EQ(small.pixelColor(8, 10).name(), QStringLiteral("#ffffff"));
}

TEST(MainFrame, DocksSitOnTheirSidesAndTheirCheckBoxesToggleThem)
{
    ShellFixture s;
    EXPECT_EQ(s.frame->MldPane()->windowTitle(), QStringLiteral("MLD"));
    EXPECT_EQ(s.frame->SqlPane()->windowTitle(), QStringLiteral("LDD"));
    EXPECT_EQ(s.frame->PropertiesPane()->windowTitle(), QStringLiteral("Propriétés"));
    EXPECT_EQ(s.frame->dockWidgetArea(s.frame->MldPane()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(s.frame->dockWidgetArea(s.frame->SqlPane()), Qt::RightDockWidgetArea);
    EXPECT_EQ(s.frame->dockWidgetArea(s.frame->PropertiesPane()), Qt::LeftDockWidgetArea);

    auto* sqlBox = qobject_cast<QCheckBox*>(s.frame->RibbonBar()->Control(cmd::ID_SQL));
    ASSERT_NE(sqlBox, nullptr);
    EXPECT_TRUE(sqlBox->isChecked());
    sqlBox->click();
    // isHidden() and not isVisible(): it tells whether the pane itself was hidden, whatever the
    // state of the windows around it.
    EXPECT_TRUE(s.frame->SqlPane()->isHidden());
    EXPECT_FALSE(sqlBox->isChecked());
    sqlBox->click();
    EXPECT_FALSE(s.frame->SqlPane()->isHidden());
    // Closing the pane by its own button clears the box.
    s.frame->MldPane()->close();
    // The link works both ways: above, the box hides the pane; here, a pane closed without the box
    // has to untick it.
    EXPECT_FALSE(qobject_cast<QCheckBox*>(s.frame->RibbonBar()->Control(cmd::ID_MLD_TEXTUEL))->isChecked());
}

TEST(MainFrame, VueDropDownListsTheDocumentsViewsAndTogglesTheWindowsMask)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    QMenu* menu = s.frame->RibbonBar()->VueMenu();
    EXPECT_EQ(MenuTexts(menu), (QStringList{QStringLiteral("Globale"), QStringLiteral("-")}));

    // The numbers 2, 5, 3 are out of order on purpose. They show that the menu keeps the order of
    // the document's list and does not sort by view number.
    for (const auto& [number, name] : {std::pair{2, "Ventes"}, std::pair{5, "Achats"}, std::pair{3, "Stocks"}}) {
        auto* vue = new CUneVueUrbanisme;
        vue->nNumero = number;
        vue->strNom = QString::fromUtf8(name);
        doc->m_vuesUrbanisme.append(vue);
    }
    // The views were added straight to the document's list, which tells nobody, so the menu has to
    // be refreshed by hand.
    s.frame->UpdateVueButtons(doc);
    EXPECT_TRUE(s.frame->RibbonBar()->Control(cmd::ID_EDIT_VUE_ACTIVE)->isEnabled());
    EXPECT_EQ(MenuTexts(menu), (QStringList{QStringLiteral("Globale"), QStringLiteral("-"), QStringLiteral("Ventes"),
                                           QStringLiteral("Achats"), QStringLiteral("Stocks")}));
    QList<int> commands;
    for (const BoutonVue& b : s.frame->VueButtons())
        commands.append(b.nCommande);
    // Four commands for five menu entries: "Globale" and the three views have one each, in
    // consecutive numbers, and the separator has none.
    EXPECT_EQ(commands, (QList<int>{33223, 33224, 33225, 33226}));

    // Choosing "Achats" (view 5) shows that view only; "Stocks" adds view 3.
    ViewContext* view = s.docs->ActiveFrame()->View();
    // Bit 0 stands for "Globale" and bit n for the view numbered n. Starting from 1, the choice of
    // "Achats" clears bit 0 and leaves 1 << 5 = 32; "Stocks" then adds 1 << 3 = 8, giving 40. The
    // button's place in the menu, here 2, plays no part in the mask.
    view->m_nMasqueVues = 1;
    s.frame->VueButtons().at(2).pBouton->trigger();
    EXPECT_EQ(view->m_nMasqueVues, 1 << 5);
    EXPECT_EQ(s.frame->RibbonBar()->LargeImage(cmd::ID_EDIT_VUE_ACTIVE), 29);
    s.frame->VueButtons().at(3).pBouton->trigger();
    EXPECT_EQ(view->m_nMasqueVues, (1 << 5) | (1 << 3));
    // "Globale" shows everything again.
    s.frame->VueButtons().at(0).pBouton->trigger();
    // Just bit 0 is checked; the test leaves open what happens to the bits of the single views.
    EXPECT_EQ(view->m_nMasqueVues & 1, 1);
    EXPECT_EQ(s.frame->RibbonBar()->LargeImage(cmd::ID_EDIT_VUE_ACTIVE), 28);
}

TEST(MainFrame, NotationPicturesFollowTheSettingsAndRedrawOnlyOnChange)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    ViewContext* view = s.docs->ActiveFrame()->View();
    CMFCRibbonBarZizarir* ribbon = s.frame->RibbonBar();
    const auto pictures = [ribbon] {
        return QList<int>{ribbon->LargeImage(cmd::ID_MCD), ribbon->LargeImage(cmd::ID_UML),
                          ribbon->LargeImage(cmd::ID_MLD), ribbon->LargeImage(cmd::ID_EDIT_VUE_ACTIVE)};
    };
    // Sets a known starting point, so that the first case below differs from it in the arrow
    // setting alone.
    view->m_nMasqueVues = 1;
    s.frame->UpdateNotationControls(view, doc);
    EXPECT_EQ(pictures(), (QList<int>{19, 22, 24, 28}));

    struct Case {
        int fleche, uml, mld, mask;
        QList<int> expected;
    };
    // Each row differs from the state before it, so the first update must report a change. The
    // arrow setting 0, 1, 2 gives pictures 19, 20, 21, and the UML and MLD settings pick 22 or 23
    // and 24 or 25. For the views, mask 12 (bits 2 and 3) gives 29, while 3, which includes bit 0,
    // and 0 both give 28.
    const Case cases[] = {{1, 0, 0, 0, {20, 22, 24, 28}},
                          {2, 1, 1, 12, {21, 23, 25, 29}},
                          {0, 0, 1, 3, {19, 22, 25, 28}}};
    for (const Case& c : cases) {
        doc->m_settings.AfficherFlecheSiDF = c.fleche;
        doc->m_settings.AffichageUMLSimplifie = c.uml;
        doc->m_settings.ArcFormatLienMLD = c.mld;
        view->m_nMasqueVues = c.mask;
        EXPECT_TRUE(s.frame->UpdateNotationControls(view, doc));
        EXPECT_EQ(pictures(), c.expected);
        EXPECT_FALSE(s.frame->UpdateNotationControls(view, doc)); // nothing changed: no redraw
    }
    // Without a view there is nothing to compare, so the call has to report no change and must not
    // touch the null pointer.
    EXPECT_FALSE(s.frame->UpdateNotationControls(nullptr, doc));
}

TEST(MainFrame, NotationMenusMarkTheNotationAndNameTheirStandardsApart)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    doc->m_settings.AffichageUMLSimplifie = 1;
    doc->m_settings.ArcFormatLienMLD = 1;
    // The settings were changed behind the frame's back, so the ticks are refreshed explicitly
    // before they are read.
    s.frame->UpdateActions();
    // The window shows the MCD: the other menus still mark their notation.
    const auto checked = [&](int id) { return s.frame->Action(id)->isChecked(); };
    EXPECT_TRUE(checked(cmd::ID_MCD_STANDARD));
    EXPECT_TRUE(checked(cmd::ID_UML_SIMPLIFIE));
    EXPECT_FALSE(checked(cmd::ID_UML_STANDARD));
    EXPECT_TRUE(checked(cmd::ID_MLD_CROWSFOOT));
    EXPECT_FALSE(checked(cmd::ID_MLD_STANDARD));

    // Screen readers read each menu's items; the three "Standard" are told apart.
    QStringList names;
    QString uml;
    for (QToolButton* b : s.frame->RibbonBar()->findChildren<QToolButton*>()) {
        if (!b->menu() || !QStringList{"MCD", "UML", "MLD"}.contains(b->accessibleName()))
            continue;
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(b->menu());
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            names.append(item->text(QAccessible::Name));
            // Collects name and tick in one string, so a single comparison covers the order of the
            // items, their names and which one is marked. It would also show a second button named
            // "UML", since its items would be appended.
            if (b->accessibleName() == QStringLiteral("UML"))
                uml += QStringLiteral("%1=%2 ").arg(item->text(QAccessible::Name)).arg(item->state().checked);
        }
    }
    for (const char* name : {"MCD standard", "UML standard", "MLD standard", "Flèche pour DF", "Crow’s foot"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name << " in " << names.join(u'|').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Standard")));
    EXPECT_EQ(uml, QStringLiteral("UML standard=0 Simplifié=1 "));

    // The item's action is the command.
    for (QToolButton* b : s.frame->RibbonBar()->findChildren<QToolButton*>()) {
        if (b->accessibleName() != QStringLiteral("UML") || !b->menu())
            continue;
        // Item 0 is "UML standard", the one not ticked at this point, so pressing it has to change
        // the setting from 1 back to 0.
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(b->menu())->child(0);
        ASSERT_NE(item->actionInterface(), nullptr);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_settings.AffichageUMLSimplifie, 0);
    EXPECT_TRUE(checked(cmd::ID_UML_STANDARD));
}

TEST(MainFrame, ClosingWritesTheOpenFilesActiveFirst)
{
    ShellFixture s;
    const QString a = s.WriteModel(QStringLiteral("a.duz"));
    const QString b = s.WriteModel(QStringLiteral("b.duz"));
    s.docs->OpenDocumentFile(a);
    // The second model is opened last and is therefore the active one, which is why its path is
    // expected ahead of the first.
    s.docs->OpenDocumentFile(b);
    s.frame->SaveOpenList();
    EXPECT_EQ(QSettings().value(QStringLiteral("UsedList/OpenList")).toString(), b + QLatin1Char(';') + a);
    // Closing the frame must be accepted and take the documents with it. The list is read before
    // this, while both are still open.
    EXPECT_TRUE(s.frame->close());
    EXPECT_TRUE(s.docs->Documents().isEmpty());
}

TEST(MainFrame, EditCommandsFollowTheSelectionAndTheClipboard)
{
    using namespace cmd;
    ShellFixture s;
    // The clipboard outlives a single test. Anything left in it by an earlier one could enable the
    // paste command and spoil the first check.
    QGuiApplication::clipboard()->clear();
    const auto enabled = [&](int id) { return s.frame->Action(id)->isEnabled(); };
    const int selectionCommands[] = {ID_EDIT_CUT_ZIZARIR, ID_EDIT_COPY_ZIZARIR, ID_SELECT_EFFACER_ZIZARIR};
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    for (int id : selectionCommands)
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(enabled(ID_EDIT_PASTE_ZIZARIR));

    // A click on the entity selects it: it may be cut, copied or deleted.
    const CPoint inside = view->LPtoDP(CPoint(60, 30));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(inside.x, inside.y));
    ASSERT_EQ(view->m_lstSelection.isEmpty(), false);
    for (int id : selectionCommands)
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_EQ(s.frame->Action(ID_EDIT_COPY_ZIZARIR)->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(s.frame->Action(ID_SELECT_EFFACER_ZIZARIR)->shortcut(), QKeySequence(Qt::Key_Delete));

    // Suppr with the focus in the properties pane is the pane's key, not the diagram's.
    s.frame->show();
    s.frame->activateWindow();
    // Shortcuts are delivered to the active window, so without this wait the key presses below
    // might do nothing and the Delete check would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.frame.get()));
    auto* tree = s.frame->PropertiesPane()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_FALSE(view->m_lstSelection.isEmpty());
    view->setFocus();
    // Goes through the keyboard and not the action, to show that the shortcut works once the focus
    // is back on the diagram.
    QTest::keyClick(view->viewport(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(enabled(ID_EDIT_PASTE_ZIZARIR));
    // Emptied again so that the copy triggered next has to fill the clipboard itself; otherwise
    // the result of the key press would answer for it.
    QGuiApplication::clipboard()->clear();

    s.frame->Action(ID_EDIT_COPY_ZIZARIR)->trigger();
    EXPECT_TRUE(enabled(ID_EDIT_PASTE_ZIZARIR));
    // Whatever else fills the clipboard puts "Coller" out of use.
    QGuiApplication::clipboard()->setText(QStringLiteral("texte"));
    EXPECT_FALSE(enabled(ID_EDIT_PASTE_ZIZARIR));
    s.frame->Action(ID_SELECT_EFFACER_ZIZARIR)->trigger();
    // Deleting the objects must also empty the selection, which in turn puts cut, copy and delete
    // out of use again.
    EXPECT_TRUE(view->m_lstSelection.isEmpty());
    for (int id : selectionCommands)
        EXPECT_FALSE(enabled(id)) << id;
}
