#include "widgets/field_label.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QWidget>

namespace {

// What a label reads as a name: no mnemonic, no colon, no markup.
QString AsName(const QLabel* label)
{
    if (!label || label->text().trimmed().isEmpty())
        return {};
    QString text = label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
                       ? QString(label->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                       : label->text();
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1); // "&&" keeps its second ampersand
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

// The label shown by a layout item, if it is one.
const QLabel* LabelIn(const QLayoutItem* item)
{
    const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label && label->isVisibleTo(label->window()) ? label : nullptr;
}

// The layout that holds `field` directly, under `layout`, and the field's place in it.
QLayout* HolderOf(QLayout* layout, const QWidget* field, int* index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == field) {
            *index = i;
            return layout;
        }
        if (QLayout* inner = HolderOf(item->layout(), field, index))
            return inner;
    }
    return nullptr;
}

QString InGrid(const QGridLayout* grid, int index)
{
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    for (int c = column - 1; c >= 0; --c)
        if (const QLabel* label = LabelIn(grid->itemAtPosition(row, c))) {
            // A table of fields, its rows and its columns headed by labels: both.
            const QLabel* head = c == 0 && row > 0 ? LabelIn(grid->itemAtPosition(0, column)) : nullptr;
            return head ? AsName(label) + QStringLiteral(", ") + AsName(head) : AsName(label);
        }
    for (int r = row - 1; r >= 0; --r)
        if (const QLabel* label = LabelIn(grid->itemAtPosition(r, column)))
            return AsName(label);
    return {};
}

QString InBox(const QBoxLayout* box, int index)
{
    const bool row = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    for (int i = index - 1; i >= 0; --i) {
        const QLayoutItem* item = box->itemAt(i);
        if (const QLabel* label = LabelIn(item))
            return AsName(label);
        if (!row && item->widget()) // in a column, only the label just above
            break;
    }
    return {};
}

} // namespace

QString FieldLabel(const QWidget* field)
{
    const QWidget* parent = field ? field->parentWidget() : nullptr;
    if (!parent)
        return {};
    // The label that names it as its buddy (which Qt reads only for some controls).
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == field && !AsName(label).isEmpty())
            return AsName(label);
    int index = -1;
    QLayout* holder = HolderOf(parent->layout(), field, &index);
    QString name;
    if (auto* form = qobject_cast<QFormLayout*>(holder))
        name = AsName(qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(field))));
    else if (auto* grid = qobject_cast<QGridLayout*>(holder))
        name = InGrid(grid, index);
    else if (auto* box = qobject_cast<QBoxLayout*>(holder))
        name = InBox(box, index);
    if (name.isEmpty())
        if (const auto* group = qobject_cast<const QGroupBox*>(parent)) {
            int fields = 0;
            for (const QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                fields += !qobject_cast<const QLabel*>(w) && w->isVisibleTo(group) ? 1 : 0;
            if (fields == 1)
                name = QString(group->title()).remove(QLatin1Char('&')).trimmed();
        }
    return name;
}
