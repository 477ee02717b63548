#pragma once
// The line-style list of the property dialogs: each item shows a line drawn in its style
// (item data 0 solid, 1 dot, 2 dash-dot-dot, 3 dash-dot, 4 dash; any other solid) with the
// control's width, colour and dash unit.
#include "platform/gdi_types.h"
#include "platform/geometry.h"
#include "widgets/owner_draw_combo.h"

class CComboBoxStyleTrait : public COwnerDrawCombo {
    Q_OBJECT
public:
    explicit CComboBoxStyleTrait(QWidget* parent = nullptr);

    // The pen style of a line style code.
    static std::uint32_t PenStyleOf(int code);

    void SetDashUnit(int unit) { m_nUniteTiret = unit; update(); }
    void SetColour(COLORREF colour) { m_couleur = colour; update(); }
    void SetLineWidth(int width) { m_nEpaisseur = width; update(); }

    int MeasureItem() const override { return 19; }

protected:
    void DrawItem(QPainter& painter, const QRect& rect, int itemData) const override;

private:
    int m_nUniteTiret = 1;
    COLORREF m_couleur = 0;
    int m_nEpaisseur = 1;
};

// The horizontal line of an item: at the rectangle's vertical middle, from 5 right of its
// left edge to the nearer of 80 right of that edge and 10 left of its right edge. False
// when the style's pen cannot be made (nothing drawn).
bool DrawStyleLine(QPainter& painter, const QRect& rect, int styleCode, int width, COLORREF colour, int dashUnit,
                   CPoint* left = nullptr, CPoint* right = nullptr);
