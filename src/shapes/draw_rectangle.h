#pragma once
// The illustration drawn as a rectangle, its corners rounded on request inside its box, with its own
// outline width and style, fill and outline switches, and a shadow.
#include "shapes/box_shape.h"

class CDrawRectangle : public CBoxShape {
public:
    // The empty shape the class factory creates before reading a record.
    CDrawRectangle();
    // A new shape of the creation tool at `r` (snapped to the grid) with the document's
    // last used style, member of the active window's urbanisation views.
    CDrawRectangle(CZizarirDoc* doc, const CRect& r);

    int nEpaisseur = 1;     // outline width
    int nStyle = 0;         // outline style code
    int nOmbre = 5;         // shadow size
    COLORREF crOmbre = 0xC0C0C0;
    int nArrondi = 0;       // width and height of the corner ellipse
    int nArrondiSauve = 0;
    int nAlignement = TA_CENTER; // where the texts are anchored
    int nEpaisseurSauvee = 0;
    int nOmbreSauvee = 0;

    void Serialize(Archive& ar) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsFillShown() const override;
    bool IsOutlineShown() const override;
    bool GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    int GetType() const override;
    int GetShadowSize(bool shadowPass) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
};
