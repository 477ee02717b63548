#pragma once
// The arrow-size list of the properties pane: items 0, 1 and 2 show a line ending in an
// arrow head of the three sizes; another item shows the line with a head of size 0.
#include <array>

#include "platform/gdi_types.h"
#include "widgets/owner_draw_combo.h"

class CComboBoxFleche : public COwnerDrawCombo {
    Q_OBJECT
public:
    explicit CComboBoxFleche(QWidget* parent = nullptr);

    // Length and width of the head of item 0, 1 or 2.
    void SetHead(int item, int length, int width);
    void SetDashUnit(int unit) { m_nUniteTiret = unit; update(); }
    // Indent of the head, in percent.
    void SetIndent(int percent) { m_nRetrait = percent; update(); }
    void SetColour(COLORREF colour) { m_couleur = colour; update(); }
    // Line style code of the shaft (as the line-style list's item data).
    void SetLineStyle(int code) { m_nStyle = code; update(); }
    void SetLineWidth(int width) { m_nEpaisseur = width; update(); }

    // As high as item 2's head is wide, plus 5.
    int MeasureItem() const override { return m_largeurs[2] + 5; }

protected:
    void DrawItem(QPainter& painter, const QRect& rect, int itemData) const override;

private:
    std::array<int, 3> m_longueurs{};
    std::array<int, 3> m_largeurs{};
    int m_nUniteTiret = 1;
    int m_nRetrait = 0;
    COLORREF m_couleur = 0;
    int m_nStyle = 0;
    int m_nEpaisseur = 1;
};
