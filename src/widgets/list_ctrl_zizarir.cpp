/*
 * Runs a record list on a QTreeWidget whose cells are painted by its own row delegate. Record
 * pointers are kept as integers in the data of column 0 and picture numbers in the data of their
 * cells. At paint time the delegate reads the picture number and looks the icon up in the list's
 * pictures, so SetUp may come before or after the rows. The mouse and key handlers let the base
 * class act first and emit their signals afterwards, so a slot calling GetSelectedData sees the
 * new selection.
 */
#include "widgets/list_ctrl_zizarir.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "widgets/ctrl_header_zizarir.h"

namespace {

// Draws a cell as the list wants it: highlight over the whole row, the cell's picture
// (centred in a cell without text at least 20 wide, else at its left edge), and its text
// cut with "..." when it does not fit.
class ListRowDelegate : public QStyledItemDelegate {
public:
    ListRowDelegate(CListCtrlZizarir* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));

        QRect textArea = option.rect;
        const int picture = index.data(CListCtrlZizarir::PictureRole).toInt();
        const QString text = index.data(Qt::DisplayRole).toString().left(CListCtrlZizarir::kMaxCellText);
        const QList<QIcon>& pictures = m_list->Pictures();
        // Picture numbers count from 1: with three icons, 3 draws pictures[2], while 4, 0 or a
        // cell without the role (which reads as 0) draws nothing and leaves the text unshifted.
        if (picture >= 1 && picture <= pictures.size()) {
            const QPixmap pixmap = pictures[picture - 1].pixmap(16, 16);
            const int top = option.rect.top() + (option.rect.height() - 16) / 2;
            if (text.isEmpty() && option.rect.width() >= 20)
                painter->drawPixmap(option.rect.left() + option.rect.width() / 2 - 8, top, pixmap);
            else if (option.rect.width() > 1)
                painter->drawPixmap(option.rect.left(), top, pixmap);
            // The text gives up 16 pixels for the icon and 4 for the gap.
            textArea.setLeft(textArea.left() + 20);
        }
        if (!text.isEmpty()) {
            painter->setFont(option.font);
            painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
            const QRect area = textArea.adjusted(2, 0, 0, 0);
            const QFontMetrics metrics(option.font);
            Qt::Alignment align = Qt::AlignLeft;
            QString shown = text;
            // A cut text stays left-aligned whatever its column asks, so that its first characters
            // remain in view; a text that fits follows the column's alignment.
            if (metrics.horizontalAdvance(text) > textArea.width()) {
                shown = CListCtrlZizarir::ElidedText(text, metrics, textArea.width());
            } else {
                const int columnAlign = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
                if (columnAlign)
                    align = Qt::Alignment(columnAlign);
            }
            painter->drawText(area, int(align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), shown);
        }
        painter->restore();
    }

private:
    CListCtrlZizarir* m_list;
};

} // namespace

CListCtrlZizarir::CListCtrlZizarir(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeader(new CCtrlHeaderZizarir(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setItemDelegate(new ListRowDelegate(this));
}

void CListCtrlZizarir::SetUp(const QList<QIcon>& pictures)
{
    m_pictures = pictures;
    // The pictures live outside the model, so no item change would trigger this repaint.
    viewport()->update();
}

QTreeWidgetItem* CListCtrlZizarir::AddRow(const QStringList& texts, const void* record)
{
    auto* row = new QTreeWidgetItem(this, texts);
    // The row holds just the address: the list does not own the record, and the caller must keep
    // it alive as long as the address may be used.
    row->setData(0, RecordRole, QVariant::fromValue(quintptr(record)));
    return row;
}

void CListCtrlZizarir::SetCellPicture(QTreeWidgetItem* row, int column, int picture)
{
    if (row)
        row->setData(column, PictureRole, picture);
}

void* CListCtrlZizarir::GetSelectedData() const
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return nullptr;
    return reinterpret_cast<void*>(rows.first()->data(0, RecordRole).value<quintptr>());
}

void CListCtrlZizarir::SelectByData(const void* record)
{
    if (!record)
        return;
    setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        // The first row holding the record wins; later duplicates are not reached. No listChanged
        // is emitted here, since that signal comes from the input handlers.
        if (row->data(0, RecordRole).value<quintptr>() == quintptr(record)) {
            setCurrentItem(row);
            row->setSelected(true);
            scrollToItem(row, QAbstractItemView::EnsureVisible);
            return;
        }
    }
}

QString CListCtrlZizarir::ElidedText(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    const int dotsWidth = metrics.horizontalAdvance(dots);
    qsizetype kept = text.size();
    // Drops one character at a time until the rest and the dots fit. With 10-pixel letters,
    // 9-pixel dots and a width of 100, twelve letters shrink to nine: 90 + 9 = 99.
    while (kept > 1 && metrics.horizontalAdvance(text.left(kept)) + dotsWidth > width)
        --kept;
    return text.left(kept) + dots;
}

void CListCtrlZizarir::keyPressEvent(QKeyEvent* event)
{
    QTreeWidget::keyPressEvent(event);
    Q_EMIT listChanged();
}

void CListCtrlZizarir::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        Q_EMIT listChanged();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so listChanged
// has to be emitted again before listDoubleClicked.
void CListCtrlZizarir::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    Q_EMIT listChanged();
    Q_EMIT listDoubleClicked();
}
