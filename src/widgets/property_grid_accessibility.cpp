/*
 * Builds the accessible tree for the grid's rows, which are not QObjects and so have no interface
 * of their own. The grid's interface makes a node for a group, item or choice when first asked and
 * keeps its id in a hash, so the same node gives the same pointer each time. A node holds just a
 * row pointer and a choice index and reads the grid afresh at each call, so a changed value needs
 * no update here. Actions go back through the grid's own EditValue and ChooseValue.
 * AnnounceCurrentItem walks down the same tree to find the node to announce.
 */
#include "widgets/property_grid_accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include "widgets/accessible_guard.h"
#include "widgets/popup_accessibility.h"
#include "widgets/property_grid.h"

namespace {

// Editor() finds the in-place editor by this object name among the viewport's children; an editor
// with another name would not be found.
const char* const kEditorName = "propertyEditor";

// What an interface below the grid stands for: a group, an item, or a choice of an item.
struct Node {
    QTreeWidgetItem* row = nullptr;
    // -1 stands for the row itself; from 0 up it is an index into ChoicesOf(), so {item, 2} is the
    // item's third choice.
    int choice = -1;
    bool operator==(const Node&) const = default;
};

// Takes in both fields because an item and its choices share one row pointer. It must stay in
// Node's namespace, where QHash finds it by argument-dependent lookup.
size_t qHash(const Node& node, size_t seed = 0)
{
    return ::qHash(node.row, seed) ^ ::qHash(node.choice, seed);
}

// Null for a group or a null row, which is how the callers below tell groups from items.
PropertyGridItem* AsItem(QTreeWidgetItem* row)
{
    return row && row->type() == PropertyGridItem::kType ? static_cast<PropertyGridItem*>(row) : nullptr;
}

bool HasChoices(const PropertyGridItem* item)
{
    return item->Kind() == PropertyKind::YesNo || item->Kind() == PropertyKind::List ||
           item->Kind() == PropertyKind::ListOrText || item->Kind() == PropertyKind::ArrowSize;
}

QStringList ChoicesOf(const PropertyGridItem* item)
{
    // The order matters: doAction() takes choice 0 as true, so "Oui" has to stay first.
    if (item->Kind() == PropertyKind::YesNo)
        return {QStringLiteral("Oui"), QStringLiteral("Non")};
    // The arrow heads are drawn; they are read as the value they give.
    if (item->Kind() == PropertyKind::ArrowSize)
        return {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    return HasChoices(item) ? item->Choices() : QStringList();
}

class GridAccessible;

class NodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The owner is a plain pointer because the GridAccessible deletes its nodes in its destructor;
    // the grid is a QPointer, so a call made after the widget is gone finds null.
    NodeAccessible(GridAccessible* owner, PropertyGrid* grid, Node node)
        : m_owner(owner)
        , m_grid(grid)
        , m_node(node)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Choices have an empty rectangle, so a point inside an item can only hit its open editor,
        // not a choice.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        return m_node.choice >= 0 ? QAccessible::ListItem : QAccessible::TreeItem;
    }
    QAccessible::State state() const override;

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        // A choice shares its item's row, so a disabled item takes the action away from its
        // choices too. doAction() checks against this list and refuses accordingly.
        if (!isValid() || (Item() && !Item()->IsEnabled()))
            return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    PropertyGridItem* Item() const { return AsItem(m_node.row); }
    // The editor open in place on this item, or the colour palette opened from it, if any.
    QWidget* Editor() const
    {
        // The popup and the editor are looked up for the whole grid; being the current item is
        // what ties them to this row.
        if (!m_grid || m_node.choice >= 0 || !Item() || m_grid->currentItem() != m_node.row)
            return nullptr;
        if (QWidget* popup = OpenPopupOf(m_grid))
            return popup;
        // Qt deletes a closed editor later, from the event loop, so a hidden one may still be
        // among the children and must be skipped.
        for (QWidget* w : m_grid->viewport()->findChildren<QWidget*>(QString::fromLatin1(kEditorName)))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    GridAccessible* m_owner;
    QPointer<PropertyGrid> m_grid;
    Node m_node;
};

class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(PropertyGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Tree)
    {
    }
    ~GridAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    PropertyGrid* Grid() const { return static_cast<PropertyGrid*>(widget()); }

    // The one interface of that node, made the first time it is asked for.
    QAccessibleInterface* Of(const Node& node)
    {
        // indexOfChild() compares pointers, so a second interface for the same node would never be
        // recognised as a child.
        if (const auto found = m_ids.constFind(node); found != m_ids.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* made = new NodeAccessible(this, Grid(), node);
        // Registering hands the interface to Qt's cache, which keeps it until the destructor above
        // deletes it by its id.
        m_ids.insert(node, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QTreeWidgetItem*> groups = Grid()->Groups();
        // Qt declares child() const, yet Of() may have to add a node to the hash.
        return index >= 0 && index < groups.size() ? const_cast<GridAccessible*>(this)->Of({groups.at(index), -1})
                                                   : nullptr;
    }
    int childCount() const override { return int(Grid()->Groups().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }

private:
    QHash<Node, QAccessible::Id> m_ids;
};

// Finds the row by comparing pointers along the whole grid. The choice index is checked against
// the present list: index 2 is valid with three choices and stops being so when two are left.
bool NodeAccessible::isValid() const
{
    if (!m_grid || !m_node.row)
        return false;
    // Rows are never taken out of the grid; a choice may be.
    for (QTreeWidgetItem* group : m_grid->Groups()) {
        if (group == m_node.row)
            return m_node.choice < 0;
        // An item's own node has -1, which passes even with no choices since size() is signed.
        for (PropertyGridItem* item : m_grid->Items(group))
            if (item == m_node.row)
                return m_node.choice < ChoicesOf(item).size();
    }
    return false;
}

QAccessibleInterface* NodeAccessible::parent() const
{
    if (!isValid())
        return nullptr;
    if (m_node.choice >= 0)
        return m_owner->Of({m_node.row, -1});
    if (Item())
        return m_owner->Of({m_node.row->parent(), -1});
    return m_owner;
}

int NodeAccessible::childCount() const
{
    if (!isValid() || m_node.choice >= 0)
        return 0;
    // The open editor counts as one more child after the choices: a yes/no item has 2 children,
    // and 3 while it is being edited.
    if (PropertyGridItem* item = Item())
        return int(ChoicesOf(item).size()) + (Editor() ? 1 : 0);
    return m_node.row->childCount();
}

QAccessibleInterface* NodeAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (PropertyGridItem* item = Item()) {
        const int choices = int(ChoicesOf(item).size());
        // Past the choices the only index left is the editor's, and childCount() has just found
        // that editor open.
        return index < choices ? m_owner->Of({item, index}) : QAccessible::queryAccessibleInterface(Editor());
    }
    return m_owner->Of({m_node.row->child(index), -1});
}

int NodeAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child)
            return i;
    return -1;
}

QString NodeAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    PropertyGridItem* item = Item();
    // A choice is valid only on an item, so `item` is not null here.
    if (m_node.choice >= 0)
        return t == QAccessible::Name ? ChoicesOf(item).at(m_node.choice) : QString();
    switch (t) {
    case QAccessible::Name: return m_node.row->text(0);
    case QAccessible::Value: return item ? m_node.row->data(1, Qt::AccessibleTextRole).toString() : QString();
    case QAccessible::Description: return item ? item->Description() : QString();
    default: return {};
    }
}

QRect NodeAccessible::rect() const
{
    if (!isValid())
        return {};
    if (m_node.choice >= 0)
        return {};
    // The rectangle is empty for a row in a collapsed group. Otherwise it is in viewport
    // coordinates, hence the mapping to the screen below, and it is widened so that the whole line
    // answers, not one column.
    const QRect r = m_grid->visualItemRect(m_node.row);
    if (r.isEmpty())
        return {};
    const QRect row(0, r.top(), m_grid->viewport()->width(), r.height());
    return QRect(m_grid->viewport()->mapToGlobal(row.topLeft()), row.size());
}

QAccessible::State NodeAccessible::state() const
{
    QAccessible::State s;
    if (!isValid())
        return s;
    PropertyGridItem* item = Item();
    const QRect r = m_node.choice < 0 ? m_grid->visualItemRect(m_node.row) : QRect();
    // A row scrolled out of view still has a rectangle: it is offscreen but not invisible. A row
    // without one is both.
    s.invisible = !m_grid->isVisible() || (m_node.choice < 0 && r.isEmpty()) ||
                  (m_node.choice >= 0 && !m_grid->isVisible());
    s.offscreen = m_node.choice < 0 && (r.isEmpty() || !m_grid->viewport()->rect().intersects(r));
    if (m_node.choice >= 0) {
        s.disabled = !item->IsEnabled();
        s.selectable = true;
        // Compared by text, so a value that matches none of the choices leaves them all
        // unselected.
        s.selected = ChoicesOf(item).at(m_node.choice) == item->ValueText();
        return s;
    }
    if (!item) {
        s.expandable = true;
        s.expanded = m_node.row->isExpanded();
        s.collapsed = !s.expanded;
        return s;
    }
    s.disabled = !item->IsEnabled();
    s.focusable = true;
    s.selectable = true;
    s.selected = m_node.row->isSelected();
    s.focused = m_grid->hasFocus() && m_grid->currentItem() == m_node.row;
    s.editable = item->IsEnabled();
    s.hasPopup = item->Kind() == PropertyKind::Colour || item->Kind() == PropertyKind::Font;
    return s;
}

void NodeAccessible::doAction(const QString& name)
{
    // An empty list of names also covers a node that is no longer valid, so the row can be used
    // after this.
    if (!actionNames().contains(name) || !m_grid)
        return;
    PropertyGridItem* item = Item();
    if (!item) {
        m_node.row->setExpanded(!m_node.row->isExpanded());
    } else if (m_node.choice < 0) {
        m_grid->EditValue(item);
    } else {
        const QString text = ChoicesOf(item).at(m_node.choice);
        // A yes/no item stores a boolean, true for index 0; the other kinds store the choice's
        // text, such as "2" for the third arrow size.
        m_grid->ChooseValue(item, item->Kind() == PropertyKind::YesNo ? QVariant(m_node.choice == 0) : QVariant(text));
    }
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // Null for any other class leaves that widget to another factory.
    if (className != QStringLiteral("PropertyGrid"))
        return nullptr;
    auto* grid = qobject_cast<PropertyGrid*>(object);
    return grid ? new GridAccessible(grid) : nullptr;
}

} // namespace

void InstallPropertyGridAccessibility(PropertyGrid*)
{
    AddAccessibleFactory(&Factory);
}

void AnnounceCurrentItem(PropertyGrid* grid)
{
    // With no assistive tool listening, no nodes are built.
    if (!grid || !QAccessible::isActive())
        return;
    QTreeWidgetItem* row = grid->currentItem();
    // A group is its own group here. With no current row both pointers are null, the index is -1
    // and nothing is sent.
    QTreeWidgetItem* group = row && row->parent() ? row->parent() : row;
    const int groupAt = int(grid->Groups().indexOf(group));
    QAccessibleInterface* node = groupAt >= 0 ? QAccessible::queryAccessibleInterface(grid) : nullptr;
    node = node ? node->child(groupAt) : nullptr;
    // Children follow row order, so the second item of the third group is child(2), then child(1).
    if (node && row != group)
        node = node->child(group->indexOfChild(row));
    if (node) {
        QAccessibleEvent focus(node, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
