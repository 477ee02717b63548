#include "app/menu_item_accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWindow>

namespace {

const char* const kAccessibleName = "accessibleName";

QMenu* MenuOf(QAction* action)
{
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

class NamedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit NamedMenuItem(QAction* action)
        : m_action(action)
    {
    }

    bool isValid() const override { return m_action && MenuOf(m_action); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override
    {
        QMenu* menu = Menu();
        return menu ? menu->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Menu()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return {};
        switch (t) {
        case QAccessible::Name: return m_action->property(kAccessibleName).toString();
        case QAccessible::Description: return m_action->toolTip();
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
        const QRect r = menu->actionGeometry(m_action);
        return QRect(menu->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QMenu* menu = Menu();
        if (!m_action || !menu)
            return s;
        s.disabled = !m_action->isEnabled();
        s.invisible = !menu->isVisible() || !m_action->isVisible();
        s.offscreen = s.invisible;
        s.focusable = !s.disabled;
        s.focused = menu->activeAction() == m_action;
        s.hotTracked = s.focused;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action || !m_action->isEnabled())
            return {};
        QStringList names{pressAction()};
        if (m_action->isCheckable())
            names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        if (!m_action || !m_action->isEnabled() || !actionNames().contains(name))
            return;
        // As a click on the item: the menus close, then the command runs.
        for (QWidget* w = Menu(); w; w = qobject_cast<QMenu*>(w->parentWidget()))
            w->hide();
        m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Menu() const { return m_action ? MenuOf(m_action) : nullptr; }

    QPointer<QAction> m_action;
};

QAccessibleInterface* NamedMenuItemFactory(const QString& className, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (className != QStringLiteral("QAction") || !action || !action->property(kAccessibleName).isValid() || !MenuOf(action))
        return nullptr;
    return new NamedMenuItem(action);
}

} // namespace

void SetMenuItemAccessibleName(QAction* action, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(&NamedMenuItemFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (action)
        action->setProperty(kAccessibleName, name);
}
