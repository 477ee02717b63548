/*
 * Paints each item as a shaft with an arrow head: `DrawStyleLine` draws the shaft and hands back
 * its two ends, which place the head. Head sizes come from `SetHead`, kept in two arrays indexed
 * by item.
 */
#include "widgets/combo_box_fleche.h"

#include <QPainter>

#include "common/geometry_helpers.h"
#include "platform/draw_context.h"
#include "widgets/combo_box_style_trait.h"

CComboBoxFleche::CComboBoxFleche(QWidget* parent)
    : COwnerDrawCombo(parent)
{
    FillItems(3);
}

void CComboBoxFleche::SetHead(int item, int length, int width)
{
    if (item < 0 || item > 2)
        return;
    m_longueurs[std::size_t(item)] = length;
    m_largeurs[std::size_t(item)] = width;
    update();
}

void CComboBoxFleche::DrawItem(QPainter& painter, const QRect& rect, int itemData) const
{
    // Checked before indexing: other item data would read outside the three-entry arrays.
    const bool sized = itemData >= 0 && itemData <= 2;
    const int length = sized ? m_longueurs[std::size_t(itemData)] : 0;
    const int width = sized ? m_largeurs[std::size_t(itemData)] : 0;
    CPoint left, right;
    // Without a pen the ends are never set, so no head is drawn either.
    if (!DrawStyleLine(painter, rect, m_nStyle, m_nEpaisseur, m_couleur, m_nUniteTiret, &left, &right))
        return;
    DrawContext dc(&painter);
    DrawArrowHead(dc, left, right, length, width, m_nRetrait, m_couleur, m_couleur);
}
