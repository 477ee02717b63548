#pragma once
// A free-hand pencil stroke: the points the pointer went through while the button was
// down, kept relative to the stroke's first point so that a move only moves that origin.
#include "common/polyligne.h"
#include "model/draw_obj.h"

class CDrawCrayon : public CDrawObj {
public:
    // The empty stroke the class factory creates before reading a record.
    CDrawCrayon();
    // A new stroke of the pencil tool starting at `point`, with the document's last used
    // width, style and colour, member of the active window's urbanisation views.
    CDrawCrayon(CZizarirDoc* doc, const CPoint& point);

    CPolyligne polyligne;     // origin = first point; the points are offsets from it
    int nReserve = 0;
    int nEpaisseur = 1;       // 1 to 5
    int nStyle = 0;           // outline style code
    // Set while the stroke is being drawn: its handles are not shown meanwhile.
    int bEnTrace = 0;

    // The common record, the reserved word, width, style and the polyline (twice in a
    // snapshot or clipboard stream).
    void Serialize(Archive& ar) override;
    // The base links record; a stroke read without texts stays without (it has none).
    void SerializeLinks(Archive& ar) override;
    bool IsInSelection(ViewContext* view) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Offset(const CSize& offset) override;
    // Handle 1 appends a point (not within one unit of the last one); handle 2 moves the
    // stroke so that it starts at the point, handle 3 so that it ends there.
    void MoveControlPoint(int index, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    // Goes when the user removes it, never with a linked element.
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int DistanceTo(const CPoint& point, ViewContext* view) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    void SetPenColour(ViewContext* view, COLORREF colour) override;
    void SetFillColour(ViewContext* view, COLORREF colour) override;
    void SetFill2Colour(ViewContext* view, COLORREF colour) override;
    int GetType() const override;
    bool IsLinkable() override;
    bool IsShownWithIllustrations(ViewContext* view) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
    bool IsShownInView(ViewContext* view) override;
    bool IsVisible(ViewContext* view) override;

private:
    void StrokeChanged();
};
