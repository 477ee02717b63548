/*
 * Gives Qt's accessibility layer interfaces whose actions take the path of a real click, for menu
 * items, buttons and the diagram window. Factory chooses the interface from the class name Qt asks
 * about, and both public functions register it before they store anything. What they store are
 * dynamic properties: a name on an action, which MenuItem reads back, and a mark on a root widget,
 * which UnderClickRoot looks for among a tool button's ancestors. Qt caches the interface it has
 * made for an object, so a root has to be marked before its tool buttons are first queried.
 */
#include "app/menu_item_accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QToolButton>
#include <QWidgetAction>
#include <QWindow>

#include "widgets/accessible_guard.h"

namespace {

// Both values live on the object itself as dynamic properties, so they vanish with it and no table
// has to be kept in step.
const char* const kAccessibleName = "accessibleName";
const char* const kClickRoot = "accessibleActionsAreClicks";

// The first menu found wins, so an action placed in several menus is reported under one of them.
// Null means the action is in no menu.
QMenu* MenuOf(QAction* action)
{
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

QString WithoutMnemonic(QString text)
{
    // Removing at i moves the next character into i, and ++i then steps over it: "R&&D" becomes
    // "R&D" at i = 1 and the loop goes on at the D.
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1); // "&&" keeps its second ampersand
    return text;
}

// Stands for one action inside its menu. Qt may keep the interface longer than the action lives,
// so methods check the action, or the menu found through it, before using it.
class MenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItem(QAction* action)
        : m_action(action)
    {
    }

    // Turns false when the action is destroyed and also when it is taken out of its last menu.
    bool isValid() const override { return m_action && MenuOf(m_action); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override
    {
        QMenu* menu = Menu();
        return menu ? menu->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* only = child(0);
        return only && only->rect().contains(x, y) ? only : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Menu()); }
    // A submenu, or the control a menu shows in place of an item.
    QAccessibleInterface* child(int index) const override
    {
        // An item has at most one child, so index 0 is the only one that can succeed; childCount
        // and indexOfChild follow the same rule.
        QObject* inside = index == 0 ? Inside() : nullptr;
        return inside ? QAccessible::queryAccessibleInterface(inside) : nullptr;
    }
    int childCount() const override { return Inside() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && Inside() && child->object() == Inside() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString name = m_action->property(kAccessibleName).toString();
            return name.isEmpty() ? WithoutMnemonic(m_action->text()) : name;
        }
        // Qt derives a tooltip from the text when none was set. One equal to the text is dropped,
        // so that the name is not read twice.
        case QAccessible::Description: return m_action->toolTip() == WithoutMnemonic(m_action->text()) ? QString()
                                                                                                        : m_action->toolTip();
        case QAccessible::Accelerator: return m_action->shortcut().toString(QKeySequence::NativeText);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QMenu* menu = Menu();
        if (!menu)
            return {};
        // The geometry is relative to the menu, while accessibility wants screen coordinates: an
        // item at (0, 44) in a menu placed at (300, 200) is reported at (300, 244).
        const QRect r = menu->actionGeometry(m_action);
        return QRect(menu->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QMenu* menu = Menu();
        if (!m_action || !menu)
            return s;
        s.disabled = !m_action->isEnabled();
        // An item of a closed menu counts as invisible even when its action is visible.
        s.invisible = !menu->isVisible() || !m_action->isVisible();
        s.offscreen = s.invisible;
        s.focusable = !s.disabled;
        // A menu has a single current item for both keyboard and pointer, so focus and hover are
        // reported together.
        s.focused = menu->activeAction() == m_action;
        s.hotTracked = s.focused;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        s.hasPopup = m_action->menu() != nullptr;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the action interface is a second base with its own address, and a
        // plain `this` passed through void* would point to the wrong part of the object.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        // An item that shows a control offers no action of its own; the control is its child and
        // answers for itself.
        if (!m_action || !m_action->isEnabled() || m_action->isSeparator() || qobject_cast<QWidgetAction*>(m_action))
            return {};
        if (m_action->menu())
            return {showMenuAction()};
        QStringList names{pressAction()};
        if (m_action->isCheckable())
            names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        // The names are worked out again at this moment, so a request for an item disabled in the
        // meantime is dropped.
        if (!m_action || !actionNames().contains(name))
            return;
        QMenu* menu = Menu();
        if (menu && menu->isVisible()) {
            // The item is made the menu's current one and chosen with Enter, as a click
            // chooses it: the menus close, the one that was opened for an answer gets this
            // item, and the command runs; a submenu opens.
            menu->setActiveAction(m_action);
            // Enter acts on whatever item is current, so it is sent only if the menu really took
            // this one; otherwise another command could run. The return then keeps the command
            // from being triggered twice.
            if (menu->activeAction() == m_action) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &enter);
                return;
            }
        }
        // Reached when the menu is closed or did not accept the item. The command runs directly,
        // and a request to open a submenu does nothing.
        if (name != showMenuAction())
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Menu() const { return m_action ? MenuOf(m_action) : nullptr; }
    QObject* Inside() const
    {
        if (!m_action)
            return nullptr;
        if (m_action->menu())
            return m_action->menu();
        // A control that has the action attached, such as a tool button using it as default
        // action, is preferred to the action's default widget. Menus are skipped because they hold
        // the item and are not inside it.
        if (auto* shown = qobject_cast<QWidgetAction*>(m_action)) {
            for (QObject* holder : shown->associatedObjects())
                if (auto* widget = qobject_cast<QWidget*>(holder); widget && !qobject_cast<QMenu*>(widget))
                    return widget;
            return shown->defaultWidget();
        }
        return nullptr;
    }

    QPointer<QAction> m_action;
};

// A button or a check box whose accessibility actions are clicks.
class ClickedButton : public QAccessibleWidget {
public:
    explicit ClickedButton(QAbstractButton* button)
        : QAccessibleWidget(button)
    {
    }

    QAccessible::Role role() const override
    {
        if (qobject_cast<QCheckBox*>(Button()))
            return QAccessible::CheckBox;
        // Radio buttons are checkable too: without this test they would reach the general case
        // below and be announced as check boxes.
        if (qobject_cast<QRadioButton*>(Button()))
            return QAccessible::RadioButton;
        QToolButton* tool = Tool();
        if (const QPushButton* push = Push(); push && push->menu())
            return QAccessible::ButtonMenu;
        if (!tool || !tool->menu())
            return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::PushButton;
        // With a delayed popup a plain click runs the command and the menu is secondary; in the
        // other modes the button is announced as a menu button.
        return tool->popupMode() == QToolButton::DelayedPopup ? QAccessible::ButtonDropDown : QAccessible::ButtonMenu;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? WithoutMnemonic(Button()->text()) : name;
        }
        // The shortcut belongs to the default action, so the button itself cannot supply it.
        if (t == QAccessible::Accelerator && Tool() && Tool()->defaultAction())
            return Tool()->defaultAction()->shortcut().toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = Button()->isCheckable();
        s.checked = Button()->isChecked();
        s.pressed = Button()->isDown();
        s.hasPopup = Menu() != nullptr;
        if (const QPushButton* push = Push())
            s.defaultButton = push->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            QToolButton* tool = Tool();
            if (Menu())
                names << showMenuAction();
            // Press is left out where a click would just open the menu: a push button with a menu,
            // or a tool button in InstantPopup mode. A tool button in MenuButtonPopup mode gets
            // both showMenu and press.
            if (Push() ? !Push()->menu() : !tool || !tool->menu() || tool->popupMode() != QToolButton::InstantPopup)
                names << pressAction();
            if (Button()->isCheckable())
                names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    // The button's menu is a window of its own: it is found under the button.
    int childCount() const override { return QAccessibleWidget::childCount() + (Menu() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        // The menu comes right after the button's own children: with two of those it has index 2
        // and childCount gives 3. indexOfChild must use the same numbering.
        if (index == own && Menu())
            return QAccessible::queryAccessibleInterface(Menu());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && Menu() && child->object() == Menu())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

    void doAction(const QString& name) override
    {
        if (!widget()->isEnabled())
            return;
        if (name == showMenuAction() && Menu()) {
            if (QToolButton* tool = Tool())
                tool->showMenu();
            else if (QPushButton* push = Push())
                push->showMenu();
        } else if ((name == pressAction() || name == toggleAction()) && actionNames().contains(name)) {
            // click() emits clicked and also flips a checkable button, so press and toggle share
            // it; setting the check mark directly would not emit clicked.
            Button()->click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    QMenu* Menu() const { return Tool() ? Tool()->menu() : Push() ? Push()->menu() : nullptr; }
    // The cast needs no test because the constructor accepts nothing but a QAbstractButton.
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    QToolButton* Tool() const { return qobject_cast<QToolButton*>(widget()); }
    QPushButton* Push() const { return qobject_cast<QPushButton*>(widget()); }
};

// The diagram's window: the menu it opens on an element is a window of its own, found
// under the diagram while it is open.
class WindowWithMenus : public QAccessibleWidget {
public:
    explicit WindowWithMenus(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    {
    }

    int childCount() const override { return QAccessibleWidget::childCount() + int(OpenMenus().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        const QList<QMenu*> menus = OpenMenus();
        if (index >= own && index - own < menus.size())
            return QAccessible::queryAccessibleInterface(menus.at(index - own));
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A child that is not a menu casts to null, which the list never holds, so the result is
        // -1 and the base class answers.
        const int at = child ? int(OpenMenus().indexOf(qobject_cast<QMenu*>(child->object()))) : -1;
        return at >= 0 ? QAccessibleWidget::childCount() + at : QAccessibleWidget::indexOfChild(child);
    }

private:
    // The list is rebuilt at each call, so an index past the diagram's own children holds only
    // while the same menus stay open.
    QList<QMenu*> OpenMenus() const
    {
        QList<QMenu*> open;
        for (QMenu* menu : widget()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (menu->isVisible())
                open.append(menu);
        return open;
    }
};

// The search starts at the widget itself, so a marked button counts as well. A property that was
// never set reads as false.
bool UnderClickRoot(const QWidget* widget)
{
    // Across windows: the ribbon's menus hold controls too.
    for (const QObject* o = widget; o; o = o->parent())
        if (o->property(kClickRoot).toBool())
            return true;
    return false;
}

// Null leaves the object to other factories. A new interface passes to the caller, which owns it.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QStringLiteral("QAction")) {
        auto* action = qobject_cast<QAction*>(object);
        return action && MenuOf(action) ? new MenuItem(action) : nullptr;
    }
    // A check box or a radio button anywhere: Qt's own "toggle" changes the mark without the
    // click that dialogs listen to.
    if (className == QStringLiteral("QCheckBox") || className == QStringLiteral("QRadioButton")) {
        auto* button = qobject_cast<QAbstractButton*>(object);
        return button ? new ClickedButton(button) : nullptr;
    }
    if (className == QStringLiteral("CZizarirView")) {
        auto* widget = qobject_cast<QWidget*>(object);
        return widget ? new WindowWithMenus(widget) : nullptr;
    }
    if (className == QStringLiteral("QToolButton")) {
        auto* button = qobject_cast<QAbstractButton*>(object);
        // A tool button outside the marked roots is declined here and keeps Qt's own behaviour.
        return button && UnderClickRoot(button) ? new ClickedButton(button) : nullptr;
    }
    // Every other button (a dialog's, a pane's "Fermer"): pressed at once, where Qt's own
    // shows the press for a moment first. Asked for its own class first, then its bases.
    if (className == QStringLiteral("QPushButton") || className == QStringLiteral("QAbstractButton")) {
        auto* button = qobject_cast<QAbstractButton*>(object);
        return button ? new ClickedButton(button) : nullptr;
    }
    return nullptr;
}

void InstallFactory()
{
    AddAccessibleFactory(&Factory);
}

} // namespace

void SetMenuItemAccessibleName(QAction* action, const QString& name)
{
    // Registration comes before the null test, so it happens even without an action. An empty name
    // brings the menu text back.
    InstallFactory();
    if (action)
        action->setProperty(kAccessibleName, name);
}

void AnswerLikeAClick(QWidget* root)
{
    InstallFactory();
    // Ancestors are searched when a button is queried, so buttons added under the root later are
    // covered too.
    if (root)
        root->setProperty(kClickRoot, true);
}
