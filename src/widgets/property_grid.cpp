/*
 * Shows and edits properties in a two-column tree of groups and items. A left press on a value, or
 * F2 or Enter, leads to EditValue: colours and fonts go through choosers, the other kinds through
 * an in-place editor that the delegate creates, fills and reads back. Both paths end in
 * CommitValue or CommitFont, which drop unchanged values, mark the item modified and emit
 * propertyChanged. The item holds the real value and UpdateText derives the cell's text from it,
 * so values must be set through SetValue or SetFontValue, not by changing the text.
 */
#include "widgets/property_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/geometry_helpers.h"
#include "platform/draw_context.h"
#include "platform/gdi_qt.h"
#include "widgets/property_editor_factory.h"
#include "widgets/property_grid_accessibility.h"

namespace {

constexpr int kValueColumn = 1;
// A font value is drawn no taller than this (character height in pixels).
constexpr int kMaxFontHeight = 21;

} // namespace

// ---- Items ------------------------------------------------------------------------------

PropertyGridItem::PropertyGridItem(PropertyKind kind, const QString& label, const QString& description)
    : QTreeWidgetItem(kType)
    , m_kind(kind)
    , m_description(description)
{
    setText(0, label);
    setToolTip(0, label);
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // Each kind starts with the type its editor later returns (int, bool or string), because
    // CommitValue compares old and new variants.
    switch (kind) {
    case PropertyKind::Number:
    case PropertyKind::LineStyle:
    case PropertyKind::Colour: m_value = 0; break;
    case PropertyKind::YesNo: m_value = true; break;
    default: m_value = QString(); break;
    }
    UpdateText();
}

// The range is applied when a spin box is created; SetValue does not clamp to it. With a range of
// 0 to 10, a stored 15 shows as 15 in the cell but as 10 in the editor.
void PropertyGridItem::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void PropertyGridItem::AddChoice(const QString& choice)
{
    // Duplicates are dropped, so looking a choice up by its text finds a single entry.
    if (!m_choices.contains(choice))
        m_choices.append(choice);
}

// Neither marks the item modified nor emits propertyChanged, which makes it fit for loading
// values; user changes go through CommitValue.
void PropertyGridItem::SetValue(const QVariant& value)
{
    m_value = value;
    UpdateText();
}

void PropertyGridItem::SetFontValue(const LOGFONTW& font, int colour)
{
    m_font = font;
    m_fontColour = colour;
    UpdateText();
}

bool PropertyGridItem::SetArrow(const ArrowSample& arrow)
{
    if (m_arrow == arrow)
        return false;
    m_arrow = arrow;
    // The arrow is not part of the cell's text, so the view has to be told to repaint.
    emitDataChanged();
    return true;
}

void PropertyGridItem::SetModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    QFont f = font(kValueColumn);
    f.setBold(modified);
    setFont(kValueColumn, f);
}

QString PropertyGridItem::ValueText() const
{
    switch (m_kind) {
    case PropertyKind::Number:
    case PropertyKind::LineStyle: return QString::number(m_value.toInt());
    case PropertyKind::YesNo: return m_value.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    case PropertyKind::Colour: return QString();
    case PropertyKind::Font: {
        // Face name and size in points (the height is counted at 96 pixels per inch).
        const int points = int(std::lround(std::abs(m_font.lfHeight) * 72.0 / 96.0));
        // The sign of the height is ignored: -16 gives 16 * 72 / 96 = 12 points.
        return QStringLiteral("%1, %2").arg(faceNameOf(m_font)).arg(points);
    }
    default: return m_value.toString();
    }
}

QFont PropertyGridItem::DisplayFont(const QFont& gridFont) const
{
    // Without a face name there is no font to build, so the grid's own is used.
    if (faceNameOf(m_font).trimmed().isEmpty())
        return gridFont;
    LOGFONTW lf = m_font;
    // Character heights are negative, so the maximum picks the smaller font: -40 becomes -21,
    // while -12 stays.
    lf.lfHeight = std::max(lf.lfHeight, -kMaxFontHeight);
    return fontFromLogFont(lf);
}

QColor PropertyGridItem::DisplayColour() const
{
    // The automatic colour (-1) is drawn black, and pure white is replaced by a light grey because
    // it would vanish on a white background.
    const COLORREF colour = m_fontColour == -1 ? 0 : COLORREF(m_fontColour);
    return colorFromColorref((colour & 0xFFFFFF) == 0xFFFFFF ? 0xDEDEDE : colour);
}

void PropertyGridItem::UpdateText()
{
    const QString value = ValueText();
    setText(kValueColumn, value);
    setToolTip(kValueColumn, value);
    // A colour cell shows a swatch and has no text, so assistive tools get the colour's "#rrggbb"
    // name instead.
    setData(kValueColumn, Qt::AccessibleTextRole, m_kind == PropertyKind::Colour
                                                      ? colorFromColorref(COLORREF(m_value.toInt())).name()
                                                      : value);
}

// ---- Editors ----------------------------------------------------------------------------

class PropertyGridDelegate : public QStyledItemDelegate {
public:
    explicit PropertyGridDelegate(PropertyGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Groups and the name column get no editor, and neither do colours and fonts, which
        // EditValue sends to their choosers.
        PropertyGridItem* item = m_grid->ItemOf(index);
        if (!item || index.column() != kValueColumn)
            return nullptr;
        QWidget* editor = nullptr;
        switch (item->Kind()) {
        case PropertyKind::Number: {
            auto* spin = new QSpinBox(parent);
            spin->setRange(item->Minimum(), item->Maximum());
            editor = spin;
            break;
        }
        case PropertyKind::Text: editor = new QLineEdit(parent); break;
        case PropertyKind::LineStyle: editor = PropertyEditorFactory::CreateLineStyleCombo(parent); break;
        case PropertyKind::ArrowSize: editor = PropertyEditorFactory::CreateArrowCombo(parent, item->Arrow()); break;
        case PropertyKind::YesNo:
        case PropertyKind::List:
        case PropertyKind::ListOrText: {
            auto* combo = new QComboBox(parent);
            // The list drops below the cell instead of opening over it.
            combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
            combo->addItems(item->Kind() == PropertyKind::YesNo ? QStringList{QStringLiteral("Oui"), QStringLiteral("Non")}
                                                                 : item->Choices());
            combo->setEditable(item->Kind() == PropertyKind::ListOrText && item->AllowEdit());
            editor = combo;
            break;
        }
        default: return nullptr;
        }
        // ChooseValue finds open editors by this object name, so the two must stay the same.
        editor->setObjectName(QStringLiteral("propertyEditor"));
        editor->setAccessibleName(item->Label());
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A choice is a commitment: no Enter needed.
            connect(combo, &QComboBox::activated, this, [this, combo] {
                // createEditor is const but emitting the delegate's signals is not, hence the
                // cast. The commit must come before the close, while the combo can still be read
                // by setModelData.
                auto* self = const_cast<PropertyGridDelegate*>(this);
                Q_EMIT self->commitData(combo);
                Q_EMIT self->closeEditor(combo);
            });
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        PropertyGridItem* item = m_grid->ItemOf(index);
        if (!item)
            return;
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setValue(item->IntValue());
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(item->TextValue());
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The displayed text is the search key: an arrow size of "1" selects the entry whose
            // text is "1". A value without an entry is put into the edit field if the combo has
            // one; otherwise the selection is left alone.
            const QString text = item->ValueText();
            const int index = combo->findText(text, Qt::MatchExactly);
            if (index >= 0)
                combo->setCurrentIndex(index);
            else if (combo->isEditable())
                combo->setEditText(text);
        }
    }

    // Bypasses the model and hands the value to CommitValue, so that an in-place edit gets the
    // same change test, modified mark and signal as the choosers.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        PropertyGridItem* item = m_grid->ItemOf(index);
        if (!item)
            return;
        QVariant value;
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // Takes in digits typed but not yet parsed, which value() might otherwise miss.
            spin->interpretText();
            value = spin->value();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            value = line->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            switch (item->Kind()) {
            // Index 0 is "Oui", in the order createEditor adds the two entries; changing that
            // order would invert the value.
            case PropertyKind::YesNo: value = combo->currentIndex() == 0; break;
            case PropertyKind::LineStyle: value = combo->currentIndex(); break;
            // Arrow sizes are kept as text, unlike line styles, which are kept as the index
            // itself.
            case PropertyKind::ArrowSize: value = QString::number(combo->currentIndex()); break;
            default: value = combo->currentText(); break;
            }
        }
        // An editor of another type leaves the value invalid, and nothing is committed.
        if (value.isValid())
            m_grid->CommitValue(item, value);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        PropertyGridItem* item = m_grid->ItemOf(index);
        const PropertyKind kind = item ? item->Kind() : PropertyKind::Text;
        // Colour, font and arrow values are drawn here; names, groups and the other kinds keep the
        // standard painting.
        if (!item || index.column() != kValueColumn ||
            (kind != PropertyKind::Colour && kind != PropertyKind::Font && kind != PropertyKind::ArrowSize)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // With the text emptied, the style paints the background and selection, and the value is
        // drawn on top.
        opt.text.clear();
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        painter->save();
        const QRect r = option.rect.adjusted(3, 1, -3, -1);
        switch (kind) {
        case PropertyKind::Colour: {
            const int value = item->IntValue();
            // At most 40 pixels wide: a 100-pixel cell leaves r 94 wide and the swatch 40, while a
            // 30-pixel cell leaves 24 and the swatch 20.
            const QRect swatch(r.left() + 2, r.top() + 2, std::min(40, r.width() - 4), r.height() - 4);
            // -1 means the default choice, so the item's default colour is shown for it.
            painter->fillRect(swatch, colorFromColorref(COLORREF(value == -1 ? item->DefaultColour() : value)));
            painter->setPen(QColor(0x80, 0x80, 0x80));
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
            break;
        }
        case PropertyKind::Font: {
            const QFont font = item->DisplayFont(m_grid->font());
            painter->setFont(font);
            painter->setPen(item->DisplayColour());
            const QFontMetrics metrics(font);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                              metrics.elidedText(item->ValueText(), Qt::ElideRight, r.width()));
            break;
        }
        case PropertyKind::ArrowSize: {
            // A text other than "0", "1" or "2" gives -1: the line is drawn without a head, and
            // the arrays are not indexed.
            const int size = item->TextValue() == QStringLiteral("0")   ? 0
                             : item->TextValue() == QStringLiteral("1") ? 1
                             : item->TextValue() == QStringLiteral("2") ? 2
                                                                        : -1;
            const ArrowSample& arrow = item->Arrow();
            const int y = r.top() + r.height() / 2;
            const CPoint from(r.left() + 5, y);
            // The line stops 10 pixels before the right edge or 80 from the left, whichever is
            // nearer: for r starting at 0, a width of 94 ends it at 80 and a width of 60 at 50.
            const CPoint to(std::min(r.right() + 1 - 10, r.left() + 80), y);
            DrawContext dc(painter);
            dc.SelectPen(PS_SOLID, 1, 0);
            dc.MoveTo(from);
            dc.LineTo(to);
            if (size >= 0)
                DrawArrowHead(dc, from, to, arrow.longueurs[std::size_t(size)], arrow.largeurs[std::size_t(size)],
                              arrow.nForme, 0, 0);
            break;
        }
        default: break;
        }
        painter->restore();
    }

private:
    PropertyGrid* m_grid;
};

// ---- Grid -------------------------------------------------------------------------------

PropertyGrid::PropertyGrid(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setColumnWidth(0, 160);
    // Editing has to start from EditValue, which knows about the choosers and disabled items; Qt's
    // own triggers would go straight to the delegate.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new PropertyGridDelegate(this));
    setUniformRowHeights(true);
    InstallPropertyGridAccessibility(this);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* group) { Q_EMIT groupExpansionChanged(group); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* group) { Q_EMIT groupExpansionChanged(group); });
}

QTreeWidgetItem* PropertyGrid::AddGroup(const QString& label)
{
    auto* group = new QTreeWidgetItem(this, QStringList{label});
    // Enabled but neither selectable nor editable: a group is a heading that can still be expanded
    // and collapsed.
    group->setFlags(Qt::ItemIsEnabled);
    group->setFirstColumnSpanned(true);
    QFont f = group->font(0);
    f.setBold(true);
    group->setFont(0, f);
    return group;
}

void PropertyGrid::AddItem(QTreeWidgetItem* group, PropertyGridItem* item)
{
    // The group takes ownership of the item and deletes it with its other children. Both pointers
    // must be valid.
    group->addChild(item);
}

QList<QTreeWidgetItem*> PropertyGrid::Groups() const
{
    QList<QTreeWidgetItem*> groups;
    for (int i = 0; i < topLevelItemCount(); ++i)
        groups.append(topLevelItem(i));
    return groups;
}

QList<PropertyGridItem*> PropertyGrid::Items(const QTreeWidgetItem* group) const
{
    QList<PropertyGridItem*> items;
    for (int i = 0; i < group->childCount(); ++i)
        if (group->child(i)->type() == PropertyGridItem::kType)
            items.append(static_cast<PropertyGridItem*>(group->child(i)));
    return items;
}

// Looks at the direct children of top-level groups; items nested deeper would not be found.
QList<PropertyGridItem*> PropertyGrid::AllItems() const
{
    QList<PropertyGridItem*> items;
    for (const QTreeWidgetItem* group : Groups())
        items += Items(group);
    return items;
}

PropertyGridItem* PropertyGrid::ItemOf(const QModelIndex& index) const
{
    // An invalid index yields no item, so callers can pass currentIndex() or indexAt() unchecked
    // and test for null.
    QTreeWidgetItem* item = itemFromIndex(index);
    return item && item->type() == PropertyGridItem::kType ? static_cast<PropertyGridItem*>(item) : nullptr;
}

void PropertyGrid::EditValue(PropertyGridItem* item)
{
    if (!item || !item->IsEnabled())
        return;
    setCurrentItem(item, kValueColumn);
    switch (item->Kind()) {
    case PropertyKind::Colour:
        // A cancel returns an empty optional, which differs from -1, the valid answer for the
        // default colour.
        if (const std::optional<int> colour =
                PropertyEditorFactory::ChooseColour(this, item->IntValue(), item->DefaultColour()))
            CommitValue(item, *colour);
        break;
    case PropertyKind::Font: {
        // The dialog edits copies, so the item keeps its font and colour unless the choice is
        // confirmed.
        LOGFONTW font = item->FontValue();
        int colour = item->FontColour();
        item->SetDialogOpen(true);
        const bool chosen = PropertyEditorFactory::ChooseFont(this, font, colour);
        // Cleared for both outcomes and before the commit, so slots of propertyChanged find the
        // dialog marked as closed.
        item->SetDialogOpen(false);
        if (chosen)
            CommitFont(item, font, colour);
        break;
    }
    default:
        editItem(item, kValueColumn);
        break;
    }
}

void PropertyGrid::CommitValue(PropertyGridItem* item, const QVariant& value)
{
    if (!item || !item->IsEnabled() || item->Value() == value)
        return;
    // Value and modified mark are set before the signal, so a slot reads the new state from the
    // item. An equal value stops above, without marking or signalling.
    item->SetValue(value);
    item->SetModified(true);
    Q_EMIT propertyChanged(item);
}

void PropertyGrid::ChooseValue(PropertyGridItem* item, const QVariant& value)
{
    if (!item || !item->IsEnabled())
        return;
    // Sets a value without the user's editor. Open editors are closed first without committing, as
    // they would show the old value and could later write it back over the new one.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(QStringLiteral("propertyEditor")))
        if (editor->isVisible())
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    setCurrentItem(item, kValueColumn);
    CommitValue(item, value);
}

void PropertyGrid::CommitFont(PropertyGridItem* item, const LOGFONTW& font, int colour)
{
    if (!item || !item->IsEnabled())
        return;
    // The structures are compared byte by byte, so even a difference after the face name's
    // terminator counts as a change.
    if (std::memcmp(&font, &item->FontValue(), sizeof font) == 0 && colour == item->FontColour())
        return;
    item->SetFontValue(font, colour);
    item->SetModified(true);
    Q_EMIT propertyChanged(item);
}

void PropertyGrid::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first so that the pressed row becomes current before an editor or
    // chooser opens.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press outside the rows gives column -1 and stops here; a group gives a null item, which
    // EditValue ignores.
    if (index.column() == kValueColumn)
        EditValue(ItemOf(index));
}

void PropertyGrid::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    FitNameColumn();
}

void PropertyGrid::FitNameColumn()
{
    int widest = 0;
    for (const PropertyGridItem* item : AllItems())
        widest = std::max(widest, fontMetrics().horizontalAdvance(item->text(0)));
    const int wanted = widest + indentation() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    // Names get at most three fifths of the width, but no less than 60 pixels. In a 300-pixel
    // viewport a wanted 220 is cut to 180; in an 80-pixel one the limit of 48 is raised to 60.
    const int room = viewport()->width() * 3 / 5;
    setColumnWidth(0, std::max(60, std::min(wanted, room)));
}

void PropertyGrid::keyPressEvent(QKeyEvent* event)
{
    PropertyGridItem* item = ItemOf(currentIndex());
    // While an editor is open these keys are not used to start another edit and go to the base
    // class.
    if (item && state() != QAbstractItemView::EditingState &&
        (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        EditValue(item);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void PropertyGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Both the row left and the row entered are repainted across the viewport, because visualRect
    // covers just one cell.
    for (const QModelIndex& index : {previous, current}) {
        if (!index.isValid())
            continue;
        QRect row = visualRect(index);
        row.setLeft(0);
        row.setWidth(viewport()->width());
        viewport()->update(row);
    }
    // Calls the grandparent view directly, skipping QTreeView's version with its own accessibility
    // event; AnnounceCurrentItem reports the move instead, and just when the grid has the focus.
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus())
        AnnounceCurrentItem(this);
}

void PropertyGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Skips QTreeView's version for the same reason, so a selection change does not add its
    // accessibility events to the announcement made in currentChanged.
    QAbstractItemView::selectionChanged(selected, deselected);
}
