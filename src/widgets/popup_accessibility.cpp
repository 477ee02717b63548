/*
 * Presents a button that owns a popup as a menu button to screen readers, with the open popup as
 * its last child. ShowPopupsUnderButton registers the factory and marks the button with a dynamic
 * property; Factory then wraps marked buttons and returns null for other objects. PopupOwnerButton
 * stores nothing about the popup: its queries search the button's children afresh through
 * OpenPopupOf, so state and child list follow the popup as it opens and closes.
 */
#include "widgets/popup_accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

#include "widgets/accessible_guard.h"

namespace {

const char* const kPopupOwner = "accessiblePopupOwner";

class PopupOwnerButton : public QAccessibleWidget {
public:
    explicit PopupOwnerButton(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.pressed = Button()->isDown();
        s.expanded = OpenPopupOf(widget()) != nullptr;
        s.collapsed = !s.expanded;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction() << showMenuAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (!widget()->isEnabled())
            return;
        if (name == pressAction() || name == showMenuAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

    // The popup takes the slot after the ordinary children: with two of them, the count becomes 3
    // and the popup has index 2. child() and indexOfChild() must keep to the same slot.
    int childCount() const override { return QAccessibleWidget::childCount() + (OpenPopupOf(widget()) ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        if (QWidget* popup = OpenPopupOf(widget()); popup && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(popup);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QWidget* popup = OpenPopupOf(widget());
        if (child && popup && child->object() == popup)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    return button && button->property(kPopupOwner).toBool() ? new PopupOwnerButton(button) : nullptr;
}

} // namespace

void ShowPopupsUnderButton(QAbstractButton* button)
{
    // Registration happens even for a null button.
    AddAccessibleFactory(&Factory);
    if (button)
        button->setProperty(kPopupOwner, true);
}

QWidget* OpenPopupOf(const QWidget* owner)
{
    if (!owner)
        return nullptr;
    // The window type must be exactly Qt::Popup and the widget visible, so a closed popup that
    // still exists is passed over.
    for (QWidget* child : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->windowType() == Qt::Popup && child->isVisible())
            return child;
    return nullptr;
}
