// Behind a modal dialog, a screen reader reaches nothing: with each modal dialog of the
// program open in turn, every node of the main window is asked every action, value, text and
// selection there is, and the model, its settings and its windows stay as they were.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>

#include <functional>

#include "app/about_dlg.h"
#include "app/message_box_prompt.h"
#include "app/properties_pane.h"
#include "dialogs/dlg_sgbd_perso.h"
#include "platform/archive.h"
#include "shell_fixture.h"
#include "widgets/font_colour_dialog.h"
#include "widgets/property_grid.h"

namespace {

// What a person sees of the model and the program's windows.
struct Seen {
    QByteArray model;
    QStringList settings; // every value of "Propriétés"
    QStringList windows;  // the model windows, the panes shown, the other windows open

    bool operator==(const Seen&) const = default;
};

Seen Look(ShellFixture& s, QWidget* dialog)
{
    Seen seen;
    CZizarirDoc* doc = s.docs->Documents().first();
    Archive ar;
    doc->Serialize(ar);
    seen.model = ar.TakeData();
    for (PropertyGridItem* item : s.frame->Properties()->Grid()->AllItems())
        seen.settings << item->Label() + QStringLiteral(" = ") + item->ValueText();
    for (QMdiSubWindow* window : s.frame->MdiArea()->subWindowList())
        seen.windows << window->windowTitle();
    for (QDockWidget* dock : s.frame->findChildren<QDockWidget*>())
        if (dock->isVisible())
            seen.windows << dock->windowTitle();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != s.frame.get() && top != dialog && top->windowType() != Qt::ToolTip)
            seen.windows << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(top->metaObject()->className()),
                                                            top->windowTitle());
    return seen;
}

// Everything a screen reader can ask of a node, asked.
void AskEverything(QAccessibleInterface* node)
{
    if (QAccessibleActionInterface* actions = node->actionInterface()) {
        QStringList names = actions->actionNames();
        // The usual ones too, offered or not: a control behind the dialog must refuse them.
        for (const QString& name :
             {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction(),
              QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::increaseAction(),
              QAccessibleActionInterface::decreaseAction(), QAccessibleActionInterface::setFocusAction()})
            if (!names.contains(name))
                names << name;
        for (const QString& name : names)
            actions->doAction(name);
    }
    if (QAccessibleValueInterface* value = node->valueInterface()) {
        value->setCurrentValue(value->maximumValue());
        value->setCurrentValue(value->minimumValue());
    }
    if (QAccessibleEditableTextInterface* text = node->editableTextInterface())
        text->insertText(0, QStringLiteral("x"));
    node->setText(QAccessible::Value, QStringLiteral("1"));
    if (QAccessibleTableInterface* table = node->tableInterface()) {
        table->selectRow(0);
        table->selectColumn(0);
    }
}

// Walks the tree under `root` (the dialog left out), asking everything of every node; the
// nodes that do not read as disabled go to `enabled`.
int WalkAndAsk(QAccessibleInterface* root, QWidget* dialog, QStringList& enabled)
{
    QSet<QAccessibleInterface*> seen;
    QList<QAccessibleInterface*> pending{root};
    while (!pending.isEmpty() && seen.size() < 20000) {
        QAccessibleInterface* node = pending.takeLast();
        if (!node || !node->isValid() || seen.contains(node) || node->object() == dialog)
            continue;
        seen.insert(node);
        if (!node->state().disabled)
            enabled << QStringLiteral("%1 \"%2\"").arg(int(node->role())).arg(node->text(QAccessible::Name));
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
        AskEverything(node);
    }
    return int(seen.size());
}

class ModalGuard : public ::testing::Test {
protected:
    ShellFixture s;
    CZizarirDoc* doc = nullptr;

    void SetUp() override
    {
        ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"), {QStringLiteral("Client"),
                                                                                   QStringLiteral("Commande")})),
                  nullptr);
        doc = s.docs->Documents().first();
        PumpUntil([] { return false; }, 500); // the panes filled
    }

    // Opens a modal dialog with `run` (which returns when it closes); inside its loop a
    // screen reader walks the main window and asks everything of it. Whatever else opens is
    // closed again and seen as a window that opened.
    void Check(const char* name, const std::function<void()>& run)
    {
        SCOPED_TRACE(name);
        QWidget* dialog = nullptr;
        Seen before, after;
        int asked = 0;
        QStringList opened, enabled;
        QTimer sweeper;
        QObject::connect(&sweeper, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened << QString::fromLatin1(popup->metaObject()->className());
                popup->close();
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (dialog && modal && modal != dialog) {
                opened << modal->windowTitle();
                modal->close();
            }
        });
        QTimer::singleShot(0, [&] {
            dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            sweeper.start(20);
            before = Look(s, dialog);
            asked = WalkAndAsk(QAccessible::queryAccessibleInterface(s.frame.get()), dialog, enabled);
            for (int i = 0; i < 30; ++i)
                QCoreApplication::processEvents();
            after = Look(s, dialog);
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            dialog->close();
        });
        run();
        sweeper.stop();
        EXPECT_GT(asked, 200); // the whole window was walked: ribbon, panes, properties, sheet
        EXPECT_EQ(enabled, QStringList()); // every node reads as a disabled control
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(after.windows, before.windows);
        EXPECT_EQ(after.settings, before.settings);
        EXPECT_TRUE(after.model == before.model);
    }
};

} // namespace

TEST_F(ModalGuard, NothingBehindAModalDialogOfTheProgramAnswersAScreenReader)
{
    Check("Enregistrer les modifications", [&] {
        MessageBoxPrompt prompt;
        prompt.SetParent(s.frame.get());
        prompt.AskYesNoCancel(QStringLiteral("Enregistrer les modifications apportées à a.duz ?"));
    });
    Check("A propos", [&] {
        CAboutDlg about(false, s.frame.get());
        about.exec();
    });
    Check("SGBD personnalisé", [&] {
        CDlgSgbdPerso profile(&doc->m_sgbdPerso, s.frame.get());
        profile.exec();
    });
    Check("Police", [&] {
        CFontColourDialog font(doc->m_settings.PoliceTitreEntite, 0, s.frame.get());
        font.exec();
    });
}
