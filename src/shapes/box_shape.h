#pragma once
// The illustrations drawn inside a box (rectangle, ellipse, text block, picture): the box,
// its eight handles, moves, hit test, distance, centre, bounds, visibility with the
// illustrations switch, selection of like shapes, colours set in every presentation, and
// the box kept aside while a picture export scales the drawing.
#include "model/draw_obj.h"

class CBoxShape : public CDrawObj {
public:
    CBoxShape() = default;
    CBoxShape(CZizarirDoc* doc, int kind);

    CRect rect;          // left, top, right, bottom
    CRect rectSauve;     // kept while a picture export scales the drawing

    bool IsInSelection(ViewContext* view) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IsVisible(ViewContext* view) override;
    bool IsShownInView(ViewContext* view) override;
    bool IsShownWithIllustrations(ViewContext* view) override;
    bool IsLinkable() override;
    bool IntersectsRect(const CRect& query, ViewContext* view, int* segmentHit = nullptr) override;
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    // Goes when the user removes it, never with a linked element.
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int DistanceTo(const CPoint& point, ViewContext* view) override;
    CPoint GetCentre(ViewContext* view) override;
    void SetPenColour(ViewContext* view, COLORREF colour) override;
    void SetFillColour(ViewContext* view, COLORREF colour) override;
    void SetFill2Colour(ViewContext* view, COLORREF colour) override;
    QString GetShortLabel(CUnParametre* item) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;

protected:
    // The rectangle the shape is drawn in: one unit further right and down, moved by the
    // shadow offset when `shadowSize` is positive.
    CRect DrawnRect(int shadowSize, bool widen) const;
};

// A rectangle or an ellipse: its own outline width and style, fill and outline switches,
// a shadow, and texts anchored by its alignment.
class COutlinedBox : public CBoxShape {
public:
    int nEpaisseur = 1;     // outline width
    int nStyle = 0;         // outline style code
    int nOmbre = 5;         // shadow size
    COLORREF crOmbre = 0xC0C0C0;

    int nAlignement = TA_CENTER; // where the texts are anchored
    int nEpaisseurSauvee = 0;
    int nOmbreSauvee = 0;

    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsFillShown() const override;
    bool IsOutlineShown() const override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    int GetShadowSize(bool shadowPass) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;

protected:
    // What the document keeps for the next shape of a kind.
    struct ShapeDefaults {
        int width;
        int style;
        int shadow;
        COLORREF shadowColour;
        COLORREF outline;
        COLORREF fill;
        bool showOutline;
        bool showFill;
    };
    // A blank shape of `kind`: a shadow and an outline, no fill, colours of its own.
    void InitOutlined(int kind);
    // A new shape over `r`: the document's defaults, snapped to the grid, in the active views.
    void TakeDefaults(CZizarirDoc* doc, const CRect& r, const ShapeDefaults& defaults);
    // The record of a rectangle or an ellipse: the common record, a reserved word, the box,
    // the outline width and style, a reserved zero, the corner rounding (a rectangle's only:
    // `rounding` is null for an ellipse), the shadow size and colour; in a snapshot or
    // clipboard stream the top and the bottom once more.
    void SerializeOutlined(Archive& ar, int* rounding);
};

// The outline of a rectangle (corners rounded by `rounding`) or an ellipse: pen width and
// style code, own shadow size and colour.
struct PlainBoxStyle {
    int width = 1;
    int style = 0;
    int shadow = 0;
    COLORREF shadowColour = 0;
    int rounding = 0;
    bool ellipse = false;
};

// Draws a rectangle or an ellipse shape for one pass: nothing when neither its fill nor
// its outline shows; in the shadow pass the filled shadow only; else the fill (when shown)
// and the outline (when shown or emphasised) in the shape's own style.
void DrawPlainBox(CBoxShape& element, ViewContext* view, DrawContext& dc, bool shadow, const PlainBoxStyle& style);
// The drawing entry of rectangle and ellipse: nothing when hidden, off the clip, or asked
// for a shadow that does not show.
bool PlainBoxDrawn(CBoxShape& element, ViewContext* view, DrawContext& dc, bool shadow, int ownShadow);
