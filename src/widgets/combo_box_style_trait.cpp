/*
 * Draws the sample line of a list item. The work sits in the free function `DrawStyleLine`, so
 * that another list can reuse the line and get its end points to add to it.
 */
#include "widgets/combo_box_style_trait.h"

#include <QPainter>

#include "common/pen_helpers.h"
#include "platform/draw_context.h"
#include "shapes/illustration.h"

CComboBoxStyleTrait::CComboBoxStyleTrait(QWidget* parent)
    : COwnerDrawCombo(parent)
{
    FillItems(5);
}

std::uint32_t CComboBoxStyleTrait::PenStyleOf(int code)
{
    return PenStyleOfLineStyle(code);
}

void CComboBoxStyleTrait::DrawItem(QPainter& painter, const QRect& rect, int itemData) const
{
    DrawStyleLine(painter, rect, itemData, m_nEpaisseur, m_couleur, m_nUniteTiret);
}

bool DrawStyleLine(QPainter& painter, const QRect& rect, int styleCode, int width, COLORREF colour, int dashUnit,
                   CPoint* left, CPoint* right)
{
    GdiPen pen;
    // The pen comes first: on failure the function leaves before touching `left` and `right`.
    if (!CreateStylePen(pen, CComboBoxStyleTrait::PenStyleOf(styleCode), width, colour, dashUnit))
        return false;
    const int y = rect.top() + rect.height() / 2;
    const CPoint from(rect.left() + 5, y);
    // The rectangle's right edge is exclusive, as the item rectangles of the lists are.
    const int rightEdge = rect.left() + rect.width();
    // From left 0, an item 200 wide ends its line at 80, one 60 wide at 50.
    const CPoint to(std::min(rect.left() + 80, rightEdge - 10), y);
    if (left)
        *left = from;
    if (right)
        *right = to;
    DrawContext dc(&painter);
    const GdiPen old = dc.SelectPen(pen);
    dc.MoveTo(from);
    dc.LineTo(to);
    // The painter belongs to the caller, so its former pen goes back.
    dc.SelectPen(old);
    return true;
}
