#pragma once
// The illustration drawn as a rectangle, its corners rounded on request inside its box, with its own
// outline width and style, fill and outline switches, and a shadow.
#include "shapes/box_shape.h"

class CDrawRectangle : public COutlinedBox {
public:
    // The empty shape the class factory creates before reading a record.
    CDrawRectangle();
    // A new shape of the creation tool at `r` (snapped to the grid) with the document's
    // last used style, member of the active window's urbanisation views.
    CDrawRectangle(CZizarirDoc* doc, const CRect& r);

    int nArrondi = 0;       // width and height of the corner ellipse
    int nArrondiSauve = 0;

    void Serialize(Archive& ar) override;
    void NoteRecordRead() override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow) override;
    int GetType() const override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
};
