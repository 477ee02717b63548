// What a screen reader meets, walked through Qt's accessibility interfaces: every control a
// person can use in the main window, the text block and urbanisation dialogs and the colour
// palette has a name, no name holds a shortcut, and the popups opened from a button are found
// in the tree while they are open.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTest>

#include <utility>

#include "dialogs/color_button_zizarir.h"
#include "dialogs/dlg_texte_forme_couleur_urbanisme.h"
#include "dialogs/titre_dlg.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "dialogs/vues_urbanisme_dlg.h"
#include "mcd/draw_entite.h"
#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "model/une_vue_urbanisme.h"
#include "shapes/new_illustrations.h"
#include "view/zizarir_view.h"
#include "widgets/color_popup_menu.h"
#include "support/fake_services.h"
#include "shell_fixture.h"

namespace {

bool IsControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab: return true;
    default: return false;
    }
}

QString Describe(QAccessibleInterface* node)
{
    QObject* object = node->object();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::number(int(node->role()), 16),
             object ? QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('#') + object->objectName()
                    : QStringLiteral("(item)"),
             node->text(QAccessible::Name));
}

// Everything below `root`, each interface once.
QList<QAccessibleInterface*> Tree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> all;
    QSet<QAccessibleInterface*> seen;
    QList<QAccessibleInterface*> pending{root};
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeLast();
        if (!node || !node->isValid() || seen.contains(node))
            continue;
        seen.insert(node);
        all.append(node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    return all;
}

// The controls under `root` that a person meets without a name, or whose name holds a
// shortcut. A menu's items count while the menu is closed too: each is a command.
QStringList Faults(QObject* root)
{
    QStringList faults;
    for (QAccessibleInterface* node : Tree(QAccessible::queryAccessibleInterface(root))) {
        if (!IsControl(node->role()) || (node->state().invisible && node->role() != QAccessible::MenuItem))
            continue;
        const QString name = node->text(QAccessible::Name);
        if (name.trimmed().isEmpty() || name.contains(QLatin1Char('\t')) || name.contains(QStringLiteral("Ctrl+")))
            faults.append(Describe(node));
    }
    return faults;
}

bool InTree(QObject* root, QObject* wanted)
{
    for (QAccessibleInterface* node : Tree(QAccessible::queryAccessibleInterface(root)))
        if (node->object() == wanted)
            return true;
    return false;
}

QString Joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(AccessibleNames, TheMainWindowItsMenusAndTheOpenEditionMenu)
{
    ShellFixture s;
    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"))), nullptr);
    CZizarirView* view = s.docs->ActiveFrame()->View();
    QMenu* edition = view->ShowEditMenu(QPoint(20, 20));
    ASSERT_NE(edition, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(InTree(s.frame.get(), edition));
    EXPECT_EQ(Faults(s.frame.get()), QStringList()) << Joined(Faults(s.frame.get())).toStdString();

    // The shortcut is read as the item's accelerator.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(edition);
    QAccessibleInterface* paste = menu->child(2);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->text(QAccessible::Name), QStringLiteral("Coller"));
    EXPECT_EQ(paste->text(QAccessible::Accelerator), QKeySequence(QStringLiteral("Ctrl+V")).toString(QKeySequence::NativeText));
    edition->close();
}

TEST(AccessibleNames, TheTextBlockAndUrbanisationDialogsAndTheirPopups)
{
    TestDocument t;
    t.doc.m_settings.Reset();
    for (const auto& [number, name] : {std::pair{1, "Ventes"}, std::pair{2, "Stocks"}}) {
        auto* vue = new CUneVueUrbanisme;
        vue->nNumero = number;
        vue->strNom = QString::fromUtf8(name);
        t.doc.m_vuesUrbanisme.append(vue);
    }
    CDrawObj* titre = AddNewIllustration(t.doc, &t.view, DrawType::Titre, CPoint(10, 10));
    DragNewIllustration(titre, &t.view, CPoint(130, 50));
    EndNewIllustration(titre, &t.view);
    CDrawEntite* entite = AddNewEntite(t.doc, &t.view, CRect(200, 10, 300, 60));

    {
        CTitreDlg dialog(&t.view, titre);
        dialog.show();
        EXPECT_EQ(Faults(&dialog), QStringList()) << Joined(Faults(&dialog)).toStdString();
        // The menu of the views is found under its button while it is open.
        auto* urbanisation = dialog.findChild<CMFCUrbanisationButtonZizarir*>();
        ASSERT_TRUE(urbanisation && urbanisation->isVisible());
        QAccessible::queryAccessibleInterface(urbanisation)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return urbanisation->Menu() != nullptr; }, 5000));
        EXPECT_TRUE(InTree(qApp, urbanisation->Menu()));
        EXPECT_EQ(Faults(&dialog), QStringList()) << Joined(Faults(&dialog)).toStdString();
        urbanisation->Menu()->close();
    }
    {
        CVuesUrbanismeDlg dialog(&t.doc, &t.view);
        dialog.show();
        EXPECT_EQ(Faults(&dialog), QStringList()) << Joined(Faults(&dialog)).toStdString();
    }
    {
        // The palette of a colour button: found under the button, its colours named.
        CDlgTexteFormeCouleurUrbanisme dialog(&t.view, entite, DrawType::Entite);
        dialog.show();
        CMFCColorButtonZizarir* colours = dialog.ColourButton();
        colours->OpenPopup(1);
        ASSERT_NE(colours->Popup(), nullptr);
        ASSERT_TRUE(colours->Popup()->isVisible());
        EXPECT_TRUE(InTree(qApp, colours->Popup()));
        EXPECT_TRUE(InTree(qApp, colours->Popup()->ColourButton(0)));
        EXPECT_EQ(Faults(&dialog), QStringList()) << Joined(Faults(&dialog)).toStdString();
        colours->Popup()->close();
    }
}
