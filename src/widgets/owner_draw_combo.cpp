/*
 * Sends both the popup rows and the closed field of a combo box through PaintItem, which fills the
 * background and then calls the subclass's DrawItem. An item is known by its integer user data,
 * and its row number stands in when it has none. Row heights come from the subclass's MeasureItem.
 */
#include "widgets/owner_draw_combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

class DrawnItemDelegate : public QStyledItemDelegate {
public:
    explicit DrawnItemDelegate(COwnerDrawCombo* combo)
        : QStyledItemDelegate(combo)
        , m_combo(combo)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant data = index.data(Qt::UserRole);
        m_combo->PaintItem(*painter, option.rect, data.isValid() ? data.toInt() : index.row(),
                           option.state & QStyle::State_Selected);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_combo->MeasureItem());
    }

private:
    COwnerDrawCombo* m_combo;
};

} // namespace

COwnerDrawCombo::COwnerDrawCombo(QWidget* parent)
    : QComboBox(parent)
{
    setItemDelegate(new DrawnItemDelegate(this));
    setMinimumWidth(100);
}

void COwnerDrawCombo::FillItems(int count)
{
    // Earlier items are replaced, not extended; a count of 0 leaves the list empty.
    clear();
    for (int i = 0; i < count; ++i)
        addItem(QString(), i);
}

void COwnerDrawCombo::PaintItem(QPainter& painter, const QRect& rect, int itemData, bool selected) const
{
    // Save and restore keep the pen, brush or font set by DrawItem from leaking into the next
    // item.
    painter.save();
    painter.fillRect(rect, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    DrawItem(painter, rect, itemData);
    painter.restore();
}

void COwnerDrawCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style draws just the frame and arrow; the content
    // comes from PaintItem.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int index = currentIndex();
    if (index < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QVariant data = itemData(index);
    PaintItem(painter, field, data.isValid() ? data.toInt() : index, false);
}
