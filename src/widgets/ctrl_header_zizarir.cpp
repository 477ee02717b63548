/*
 * Paints a flat header in two passes: `paintEvent` lays the band over the whole viewport, then the
 * base class calls `paintSection` for the visible columns, which draws frame and caption itself
 * instead of using the style.
 */
#include "widgets/ctrl_header_zizarir.h"

#include <QPaintEvent>
#include <QPainter>

CCtrlHeaderZizarir::CCtrlHeaderZizarir(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void CCtrlHeaderZizarir::paintEvent(QPaintEvent* event)
{
    {
        // The band runs under the whole header, beyond the last column too.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), QColor(kBand));
    }
    // The painter above must be gone by now, since the base class opens its own on the same
    // viewport.
    QHeaderView::paintEvent(event);
}

void CCtrlHeaderZizarir::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, QColor(kBand));
    // The section less its bottom row, framed on the left, right and bottom.
    const QRect r = rect.adjusted(0, 0, 0, -1);
    painter->setPen(QColor(kLines));
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    QFont bold = font();
    bold.setWeight(QFont::Bold);
    painter->setFont(bold);
    painter->setPen(Qt::black);
    // Without a model the section keeps its frame and an empty caption.
    const QString caption = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    painter->drawText(CaptionRect(rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      caption.left(259));
    painter->restore();
}
