/*
 * Puts a Guarded proxy in front of accessibility interfaces, so that what a screen reader sees and
 * may do follows the modal dialog open at that moment. GuardFactory makes the guard of an object;
 * Guard finds or makes the one for an interface that another interface hands out, such as a cell.
 * A guard looks its interface up by id on each call, passes reads on, and turns down actions,
 * value changes, edits and selections of text, rows or columns while Blocked() holds. GuardIds
 * remembers which guard belongs to which interface, and a sweep queued on the event loop drops the
 * entries whose interface is gone.
 */
#include "widgets/accessible_guard.h"

#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QWidget>

#include <type_traits>

#include "widgets/field_label.h"

namespace {

// The program's own factories, asked before Qt's when the guard looks behind itself.
QList<QAccessible::InterfaceFactory>& OwnFactories()
{
    // Kept in the order of adding; GuardFactory walks it backwards.
    static QList<QAccessible::InterfaceFactory> factories;
    return factories;
}

// True while the guard asks the factories behind it for the interface it is to stand for.
bool g_askingBehind = false;

class Guarded;

// The guard of each interface it stands for, by their ids.
QHash<QAccessible::Id, QAccessible::Id>& GuardIds()
{
    // Ids on both sides, not pointers: an interface Qt has deleted leaves an id that looks up to
    // null, where a stored pointer would dangle.
    static QHash<QAccessible::Id, QAccessible::Id> ids;
    return ids;
}

// Null stays null and a guard is returned as it is, so results can be passed through without a
// check and never end up behind two guards.
QAccessibleInterface* Guard(QAccessibleInterface* inner);

// The way back from a guard to its interface, for arguments handed to an inner interface, which
// knows its children as it made them and not by their guards.
const QAccessibleInterface* Unguarded(const QAccessibleInterface* iface);

// Keeps order and length; a null entry stays a null entry.
QList<QAccessibleInterface*> GuardAll(const QList<QAccessibleInterface*>& inner)
{
    QList<QAccessibleInterface*> guarded;
    guarded.reserve(inner.size());
    for (QAccessibleInterface* i : inner)
        guarded.append(Guard(i));
    return guarded;
}

// The widget that shows `iface`: its own, or that of the nearest interface above it with one
// (an item of a list, a cell, an action in a menu).
const QWidget* WidgetOf(const QAccessibleInterface* iface)
{
    // The limit of 64 steps ends the walk even if the parents form a loop. When `iface` is a
    // guard, parent() returns guards too, so the climb itself may make guards for the interfaces
    // above.
    for (int depth = 0; iface && depth < 64; ++depth, iface = iface->parent()) {
        // Null for an interface without an object, such as a cell; both casts then give null and
        // the walk goes on to its parent.
        QObject* object = iface->object();
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget;
        // An action is no widget, so the first widget among the objects it was added to, such as
        // its menu or tool bar, stands for it.
        if (auto* action = qobject_cast<QAction*>(object)) {
            for (QObject* holder : action->associatedObjects())
                if (auto* widget = qobject_cast<QWidget*>(holder))
                    return widget;
        }
        // The application is the root of the tree and belongs to no window, so there is nothing to
        // find above it.
        if (object == qApp)
            return nullptr;
    }
    return nullptr;
}

// One class implements all the optional interfaces, whatever the inner one supports;
// interface_cast() decides which of them a caller gets to see. The guard does not own its inner
// interface and may outlive it: its methods then give a neutral answer (null, empty, 0, -1 or
// false) instead of touching it.
class Guarded : public QAccessibleInterface,
                public QAccessibleActionInterface,
                public QAccessibleValueInterface,
                public QAccessibleTextInterface,
                public QAccessibleEditableTextInterface,
                public QAccessibleTableInterface,
                public QAccessibleTableCellInterface {
public:
    // uniqueId() registers the interface with Qt if it has no id yet, so the lookup in Inner() can
    // find it from now on.
    explicit Guarded(QAccessibleInterface* inner)
        : m_inner(QAccessible::uniqueId(inner))
    {
    }

    // The interface this guard stands for; null once it is gone.
    QAccessibleInterface* Inner() const { return QAccessible::accessibleInterface(m_inner); }
    QAccessible::Id InnerId() const { return m_inner; }

    // Worked out anew on each call and never stored, so the answer changes as soon as a dialog
    // opens or closes. The test for a modal widget comes first because it is cheap: with no dialog
    // open, the climb through the parents in WidgetOf() is spared.
    bool Blocked() const
    {
        return QApplication::activeModalWidget() && BlockedByModalDialog(WidgetOf(this));
    }

    // False once the inner interface is gone, although the guard itself still exists until the
    // sweep removes it.
    bool isValid() const override
    {
        QAccessibleInterface* inner = Inner();
        return inner && inner->isValid();
    }
    QObject* object() const override
    {
        QAccessibleInterface* inner = Inner();
        return inner ? inner->object() : nullptr;
    }
    QWindow* window() const override
    {
        QAccessibleInterface* inner = Inner();
        return inner ? inner->window() : nullptr;
    }
    // The interfaces at the other end are guarded as well; otherwise a client could follow a label
    // to its field and reach the field's bare interface.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> guarded;
        if (QAccessibleInterface* inner = Inner())
            for (const auto& [other, relation] : inner->relations(match))
                guarded.append({Guard(other), relation});
        return guarded;
    }
    QAccessibleInterface* focusChild() const override { return Forward(nullptr, [](auto* i) { return Guard(i->focusChild()); }); }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return Forward(nullptr, [x, y](auto* i) { return Guard(i->childAt(x, y)); });
    }
    QAccessibleInterface* parent() const override { return Forward(nullptr, [](auto* i) { return Guard(i->parent()); }); }
    QAccessibleInterface* child(int index) const override
    {
        return Forward(nullptr, [index](auto* i) { return Guard(i->child(index)); });
    }
    int childCount() const override { return Forward(0, [](auto* i) { return i->childCount(); }); }
    // The guard of the child is taken off first, because the inner interface would not recognise a
    // guard as one of its children. -1 is also the answer when the inner interface is gone.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return Forward(-1, [child](auto* i) { return i->indexOfChild(Unguarded(child)); });
    }

    QString text(QAccessible::Text t) const override
    {
        QAccessibleInterface* inner = Inner();
        if (!inner)
            return {};
        const QString text = inner->text(t);
        // A field that has no name reads as its label; Qt's own reading of a field in a group
        // box as the box's title names every field of the box alike.
        auto* widget = t == QAccessible::Name ? qobject_cast<QWidget*>(inner->object()) : nullptr;
        // Only the direct parent counts: a field nested one widget deeper in the group box has no
        // `box` here.
        const auto* box = widget ? qobject_cast<const QGroupBox*>(widget->parentWidget()) : nullptr;
        // A name set on the widget itself wins over its label. Say a box titled "Size" holds an
        // unnamed field beside the label "Width": the inner text is "Size", equal to the title, so
        // FieldLabel() is asked and "Width" is read. If it finds no label, the inner text "Size"
        // is returned after all.
        if (widget && widget->accessibleName().isEmpty() && (text.isEmpty() || (box && text == box->title())))
            if (const QString label = FieldLabel(widget); !label.isEmpty())
                return label;
        return text;
    }
    // Refused without a sign while blocked, since the method has no result to report it with.
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (QAccessibleInterface* inner = Inner(); inner && !Blocked())
            inner->setText(t, text);
    }
    QRect rect() const override { return Forward(QRect(), [](auto* i) { return i->rect(); }); }
    QAccessible::Role role() const override { return Forward(QAccessible::NoRole, [](auto* i) { return i->role(); }); }
    QAccessible::State state() const override
    {
        QAccessibleInterface* inner = Inner();
        if (!inner)
            return {};
        QAccessible::State s = inner->state();
        // Only these four flags are overridden, on a copy; the rest, such as checked or expanded,
        // still describe the control as it is.
        if (Blocked()) {
            s.disabled = true;
            s.editable = false;
            s.focusable = false;
            s.selectable = false;
        }
        return s;
    }
    QColor foregroundColor() const override { return Forward(QColor(), [](auto* i) { return i->foregroundColor(); }); }
    QColor backgroundColor() const override { return Forward(QColor(), [](auto* i) { return i->backgroundColor(); }); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        QAccessibleInterface* inner = Inner();
        // The inner interface is asked first, so that a guard offers an action, value, text or
        // table interface only where the inner one has it, although the class inherits them all.
        void* own = inner ? inner->interface_cast(t) : nullptr;
        if (!own)
            return nullptr;
        // Each base class sits at its own address inside the guard, and the caller casts the void
        // pointer straight back to the interface it asked for. Returning plain `this` would give
        // it the wrong part of the object, hence one static_cast per type.
        switch (t) {
        case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface*>(this);
        case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::TableInterface: return static_cast<QAccessibleTableInterface*>(this);
        case QAccessible::TableCellInterface: return static_cast<QAccessibleTableCellInterface*>(this);
        default: return own; // what only describes (a picture, a link) is read as it is
        }
    }

    // Actions.
    QStringList actionNames() const override
    {
        // An empty list while blocked is what withdraws the actions; doAction() relies on it both
        // when it is called and when the queued call runs.
        QAccessibleActionInterface* a = Actions();
        return a && !Blocked() ? a->actionNames() : QStringList();
    }
    // Names, descriptions and key bindings stay readable while blocked: they describe an action
    // without running it.
    QString localizedActionName(const QString& name) const override
    {
        QAccessibleActionInterface* a = Actions();
        return a ? a->localizedActionName(name) : QString();
    }
    QString localizedActionDescription(const QString& name) const override
    {
        QAccessibleActionInterface* a = Actions();
        return a ? a->localizedActionDescription(name) : QString();
    }
    void doAction(const QString& name) override
    {
        // One test covers three cases, as actionNames() is empty when the interface is gone or
        // blocked and lacks the name when the action is unknown.
        if (!actionNames().contains(name))
            return;
        // The id travels with the queued call instead of `this`, because the guard may be deleted
        // before the event loop gets to it.
        const QAccessible::Id self = QAccessible::uniqueId(this);
        QMetaObject::invokeMethod(
            qApp,
            [self, name] {
                auto* guard = dynamic_cast<Guarded*>(QAccessible::accessibleInterface(self));
                // Everything is checked again, since the control may have gone or a dialog opened
                // in the meantime. A list that contains the name also proves that Actions() is not
                // null, which the call below depends on.
                if (!guard || !guard->isValid() || !guard->actionNames().contains(name))
                    return;
                guard->Actions()->doAction(name);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        QAccessibleActionInterface* a = Actions();
        return a ? a->keyBindingsForAction(name) : QStringList();
    }

    // Values.
    QVariant currentValue() const override { return ForwardValue([](auto* v) { return v->currentValue(); }); }
    void setCurrentValue(const QVariant& value) override
    {
        if (QAccessibleValueInterface* v = Inner() ? Inner()->valueInterface() : nullptr; v && !Blocked())
            v->setCurrentValue(value);
    }
    QVariant maximumValue() const override { return ForwardValue([](auto* v) { return v->maximumValue(); }); }
    QVariant minimumValue() const override { return ForwardValue([](auto* v) { return v->minimumValue(); }); }
    QVariant minimumStepSize() const override { return ForwardValue([](auto* v) { return v->minimumStepSize(); }); }

    // Texts: read as they are; their selection and cursor are the window's, kept as they are.
    void selection(int index, int* start, int* end) const override
    {
        // The caller reads both numbers afterwards, so they are set even without a text interface:
        // 0 and 0, an empty selection.
        if (QAccessibleTextInterface* t = Texts())
            t->selection(index, start, end);
        else
            *start = *end = 0;
    }
    int selectionCount() const override { return ForwardText(0, [](auto* t) { return t->selectionCount(); }); }
    void addSelection(int start, int end) override
    {
        if (QAccessibleTextInterface* t = OpenTexts())
            t->addSelection(start, end);
    }
    void removeSelection(int index) override
    {
        if (QAccessibleTextInterface* t = OpenTexts())
            t->removeSelection(index);
    }
    void setSelection(int index, int start, int end) override
    {
        if (QAccessibleTextInterface* t = OpenTexts())
            t->setSelection(index, start, end);
    }
    int cursorPosition() const override { return ForwardText(0, [](auto* t) { return t->cursorPosition(); }); }
    void setCursorPosition(int position) override
    {
        if (QAccessibleTextInterface* t = OpenTexts())
            t->setCursorPosition(position);
    }
    QString text(int start, int end) const override
    {
        return ForwardText(QString(), [start, end](auto* t) { return t->text(start, end); });
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        // The capture copies the two pointers, not the numbers, so the inner interface writes the
        // bounds straight into the caller's variables.
        return ForwardText(QString(), [=](auto* t) { return t->textBeforeOffset(offset, type, start, end); });
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return ForwardText(QString(), [=](auto* t) { return t->textAfterOffset(offset, type, start, end); });
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return ForwardText(QString(), [=](auto* t) { return t->textAtOffset(offset, type, start, end); });
    }
    int characterCount() const override { return ForwardText(0, [](auto* t) { return t->characterCount(); }); }
    QRect characterRect(int offset) const override
    {
        return ForwardText(QRect(), [offset](auto* t) { return t->characterRect(offset); });
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return ForwardText(-1, [&point](auto* t) { return t->offsetAtPoint(point); });
    }
    void scrollToSubstring(int start, int end) override
    {
        // Scrolling moves what the window shows, so it counts as a change and goes through
        // OpenTexts().
        if (QAccessibleTextInterface* t = OpenTexts())
            t->scrollToSubstring(start, end);
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        return ForwardText(QString(), [=](auto* t) { return t->attributes(offset, start, end); });
    }

    // Editable texts.
    void deleteText(int start, int end) override
    {
        if (QAccessibleEditableTextInterface* e = OpenEditable())
            e->deleteText(start, end);
    }
    void insertText(int offset, const QString& text) override
    {
        if (QAccessibleEditableTextInterface* e = OpenEditable())
            e->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        if (QAccessibleEditableTextInterface* e = OpenEditable())
            e->replaceText(start, end, text);
    }

    // Tables.
    QAccessibleInterface* caption() const override { return ForwardTable(nullptr, [](auto* t) { return Guard(t->caption()); }); }
    QAccessibleInterface* summary() const override { return ForwardTable(nullptr, [](auto* t) { return Guard(t->summary()); }); }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // A cell often has no object of its own, so no factory ever sees it; it gets its guard
        // here, and Blocked() then finds its window through its parents.
        return ForwardTable(nullptr, [=](auto* t) { return Guard(t->cellAt(row, column)); });
    }
    int selectedCellCount() const override { return ForwardTable(0, [](auto* t) { return t->selectedCellCount(); }); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        return ForwardTable(QList<QAccessibleInterface*>(), [](auto* t) { return GuardAll(t->selectedCells()); });
    }
    QString columnDescription(int column) const override
    {
        return ForwardTable(QString(), [column](auto* t) { return t->columnDescription(column); });
    }
    QString rowDescription(int row) const override
    {
        return ForwardTable(QString(), [row](auto* t) { return t->rowDescription(row); });
    }
    int selectedColumnCount() const override { return ForwardTable(0, [](auto* t) { return t->selectedColumnCount(); }); }
    int selectedRowCount() const override { return ForwardTable(0, [](auto* t) { return t->selectedRowCount(); }); }
    int columnCount() const override { return ForwardTable(0, [](auto* t) { return t->columnCount(); }); }
    int rowCount() const override { return ForwardTable(0, [](auto* t) { return t->rowCount(); }); }
    QList<int> selectedColumns() const override { return ForwardTable(QList<int>(), [](auto* t) { return t->selectedColumns(); }); }
    QList<int> selectedRows() const override { return ForwardTable(QList<int>(), [](auto* t) { return t->selectedRows(); }); }
    bool isColumnSelected(int column) const override
    {
        return ForwardTable(false, [column](auto* t) { return t->isColumnSelected(column); });
    }
    bool isRowSelected(int row) const override { return ForwardTable(false, [row](auto* t) { return t->isRowSelected(row); }); }
    // While blocked, this and the three methods after it answer false, the same as a selection
    // that failed.
    bool selectRow(int row) override { return OpenTable(false, [row](auto* t) { return t->selectRow(row); }); }
    bool selectColumn(int column) override { return OpenTable(false, [column](auto* t) { return t->selectColumn(column); }); }
    bool unselectRow(int row) override { return OpenTable(false, [row](auto* t) { return t->unselectRow(row); }); }
    bool unselectColumn(int column) override
    {
        return OpenTable(false, [column](auto* t) { return t->unselectColumn(column); });
    }
    // Passed on even while blocked: it reports that the model has changed and is no request from a
    // client. Without it the inner table would keep cells that no longer match its rows and
    // columns.
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        if (QAccessibleTableInterface* t = Inner() ? Inner()->tableInterface() : nullptr)
            t->modelChange(event);
    }

    // Cells.
    bool isSelected() const override { return ForwardCell(false, [](auto* c) { return c->isSelected(); }); }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        return ForwardCell(QList<QAccessibleInterface*>(), [](auto* c) { return GuardAll(c->columnHeaderCells()); });
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        return ForwardCell(QList<QAccessibleInterface*>(), [](auto* c) { return GuardAll(c->rowHeaderCells()); });
    }
    // Without a cell interface the indexes are -1, as 0 would name a real row or column; the
    // extents are 0.
    int columnIndex() const override { return ForwardCell(-1, [](auto* c) { return c->columnIndex(); }); }
    int rowIndex() const override { return ForwardCell(-1, [](auto* c) { return c->rowIndex(); }); }
    int columnExtent() const override { return ForwardCell(0, [](auto* c) { return c->columnExtent(); }); }
    int rowExtent() const override { return ForwardCell(0, [](auto* c) { return c->rowExtent(); }); }
    QAccessibleInterface* table() const override { return ForwardCell(nullptr, [](auto* c) { return Guard(c->table()); }); }

private:
    // F is deduced from the callable alone and the type of `none` follows from its result, which
    // is why callers can pass a plain nullptr or 0. The helpers below work the same way, one for
    // each kind of interface.
    template <class F>
    std::invoke_result_t<F, QAccessibleInterface*> Forward(std::invoke_result_t<F, QAccessibleInterface*> none, F f) const
    {
        QAccessibleInterface* inner = Inner();
        return inner ? f(inner) : none;
    }
    // The fallback is an invalid QVariant, which can be told apart from a real value of 0.
    QVariant ForwardValue(auto f) const
    {
        QAccessibleValueInterface* v = Inner() ? Inner()->valueInterface() : nullptr;
        return v ? f(v) : QVariant();
    }
    // Does not look at Blocked(); callers that offer or run an action have to do so themselves.
    QAccessibleActionInterface* Actions() const { return Inner() ? Inner()->actionInterface() : nullptr; }
    QAccessibleTextInterface* Texts() const { return Inner() ? Inner()->textInterface() : nullptr; }
    // Changes to the selection, the cursor or the scroll position take the text interface from
    // here, reads from Texts(). Null stands for both blocked and no text, so callers need a single
    // test.
    QAccessibleTextInterface* OpenTexts() const { return Blocked() ? nullptr : Texts(); }
    QAccessibleEditableTextInterface* OpenEditable() const
    {
        return Inner() && !Blocked() ? Inner()->editableTextInterface() : nullptr;
    }
    template <class F>
    std::invoke_result_t<F, QAccessibleTextInterface*> ForwardText(std::invoke_result_t<F, QAccessibleTextInterface*> none, F f) const
    {
        QAccessibleTextInterface* t = Texts();
        return t ? f(t) : none;
    }
    template <class F>
    std::invoke_result_t<F, QAccessibleTableInterface*> ForwardTable(std::invoke_result_t<F, QAccessibleTableInterface*> none, F f) const
    {
        QAccessibleTableInterface* t = Inner() ? Inner()->tableInterface() : nullptr;
        return t ? f(t) : none;
    }
    // ForwardTable() for calls that change the selection: the same fallback, given also while
    // blocked.
    template <class F>
    std::invoke_result_t<F, QAccessibleTableInterface*> OpenTable(std::invoke_result_t<F, QAccessibleTableInterface*> none, F f) const
    {
        return Blocked() ? none : ForwardTable(none, f);
    }
    template <class F>
    std::invoke_result_t<F, QAccessibleTableCellInterface*> ForwardCell(std::invoke_result_t<F, QAccessibleTableCellInterface*> none, F f) const
    {
        QAccessibleTableCellInterface* c = Inner() ? Inner()->tableCellInterface() : nullptr;
        return c ? f(c) : none;
    }

    // Set once in the constructor. An id rather than a pointer, because Qt may delete the inner
    // interface while the guard lives on.
    QAccessible::Id m_inner;
};

const QAccessibleInterface* Unguarded(const QAccessibleInterface* iface)
{
    // A guard whose interface is gone gives null; null and interfaces that are not guards come
    // back unchanged.
    auto* guard = dynamic_cast<const Guarded*>(iface);
    return guard ? guard->Inner() : iface;
}

// Takes the guards out whose interface is gone (a cell of a list refilled, an item of a
// grid rebuilt). Run from the event loop, where no interface is in use.
void ForgetGuardsOfGoneInterfaces()
{
    static bool queued = false;
    // One sweep serves a whole burst: if 200 cells get guards in one go, the first queues it and
    // the other 199 return here.
    if (queued)
        return;
    queued = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // Cleared before the sweep, so that a guard made from here on can queue the next one.
            queued = false;
            for (auto it = GuardIds().begin(); it != GuardIds().end();) {
                if (QAccessible::accessibleInterface(it.key())) {
                    ++it;
                    continue;
                }
                // The guard may have been deleted already; its entry is then dropped without a
                // second delete.
                if (QAccessible::accessibleInterface(it.value()))
                    QAccessible::deleteAccessibleInterface(it.value());
                // erase() returns the next entry, so only the branch that keeps an entry moves the
                // iterator itself.
                it = GuardIds().erase(it);
            }
        },
        Qt::QueuedConnection);
}

// The guard of `inner`, made the first time it is asked for. The interfaces of objects get
// theirs from the factory; those an interface makes for its parts (the cells of a list, the
// tabs of a bar, the items of the property grid) get theirs here.
QAccessibleInterface* Guard(QAccessibleInterface* inner)
{
    if (!inner || dynamic_cast<Guarded*>(inner))
        return inner;
    const QAccessible::Id innerId = QAccessible::uniqueId(inner);
    // An entry alone is not enough: if its guard has been deleted, the lookup gives null, the code
    // goes on, and the insert below replaces the old id.
    if (const auto found = GuardIds().constFind(innerId); found != GuardIds().constEnd())
        if (QAccessibleInterface* guard = QAccessible::accessibleInterface(*found))
            return guard;
    if (QObject* object = inner->object()) {
        // Asking Qt for the object's interface runs GuardFactory if there is none yet, so an
        // object and its interface share one guard.
        auto* known = dynamic_cast<Guarded*>(QAccessible::queryAccessibleInterface(object));
        // An interface may report an object whose own interface is a different one, for instance a
        // part that names the widget it belongs to. The ids then differ, and the part gets its own
        // guard below instead of passing for the whole widget.
        if (known && known->InnerId() == innerId) {
            GuardIds().insert(innerId, QAccessible::uniqueId(known));
            return known;
        }
    }
    auto* guard = new Guarded(inner);
    // Registering gives the guard an id and hands it over to Qt, which deletes it when the sweep
    // asks for that.
    GuardIds().insert(innerId, QAccessible::registerAccessibleInterface(guard));
    ForgetGuardsOfGoneInterfaces();
    return guard;
}

// Asked first for every object: stands the guard before the interface that the program's
// factories, then Qt's, give it.
QAccessibleInterface* GuardFactory(const QString& className, QObject* object)
{
    // The inner round of the query started below: the program's factories answer with bare
    // interfaces, and null sends Qt on to the factories behind this one.
    if (g_askingBehind) {
        const QList<QAccessible::InterfaceFactory>& own = OwnFactories();
        for (auto it = own.crbegin(); it != own.crend(); ++it)
            if (QAccessibleInterface* made = (*it)(className, object))
                return made;
        return nullptr;
    }
    // Qt calls this factory again during the query, and without the flag it would call itself
    // without end. It has to be cleared right after, or objects asked for later would get no
    // guard.
    g_askingBehind = true;
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    g_askingBehind = false;
    // Null when nothing behind the guard knows the object; a guard found here already stands for
    // it and must not be wrapped again.
    if (!inner || dynamic_cast<Guarded*>(inner))
        return nullptr;
    // Not registered here, unlike in Guard(): Qt registers what a factory returns.
    return new Guarded(inner);
}

} // namespace

void InstallAccessibleGuard()
{
    // The static is initialised once, on the first call; later calls skip the lambda. Qt asks the
    // factory installed last first, which puts the guard ahead of those installed before it.
    static const bool installed = [] {
        QAccessible::installFactory(&GuardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void AddAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    InstallAccessibleGuard();
    // Kept in the program's own list and not given to Qt, where its interfaces could reach clients
    // without a guard. Null is ignored, and a factory added twice keeps its first place.
    if (factory && !OwnFactories().contains(factory))
        OwnFactories().append(factory);
}

bool BlockedByModalDialog(const QWidget* widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A null widget counts as not blocked, so an interface that WidgetOf() cannot place in a
    // window keeps working.
    if (!modal || !widget)
        return false;
    // Goes from window to window through the parents, beginning with `window` itself. A menu whose
    // parent is a button in a dialog leads to that dialog, so it lies within it.
    const auto within = [](const QWidget* window, const QWidget* outer) {
        for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            if (w == outer)
                return true;
        return false;
    };
    const QWidget* window = widget->window();
    // Suppose main window M opens dialog D and D opens question Q, now the active modal widget. A
    // menu of Q lies within Q and works; D does not, since only its own parents are followed, up
    // to M, and so it goes on to the tests below.
    if (within(window, modal))
        return false;
    // Here the walk starts from the dialog's parent: with M1 and M2 side by side and the dialog
    // opened from M1, M1 is blocked and M2 is not. A window-modal dialog without a parent blocks
    // nothing.
    if (modal->windowModality() == Qt::WindowModal)
        return modal->parentWidget() && within(modal->parentWidget()->window(), window);
    return true;
}
