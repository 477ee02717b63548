#pragma once
// The presenter figure: a small picture of a presenter at a lectern whose dotted pointer
// line ends in an arrow head at a target point of the sheet. A figure belongs to the
// presentation (MCD, UML or MLD) of the window it was placed in and shows only there,
// whatever the illustrations switch says.
#include "model/draw_obj.h"

class CDrawProf : public CDrawObj {
public:
    // The empty figure the class factory creates before reading a record.
    CDrawProf();
    // A new figure of the creation tool at the top-left corner of `r` (its pointer tip),
    // in the presentation of `view`, member of the active window's urbanisation views.
    CDrawProf(CZizarirDoc* doc, const CRect& r, ViewContext* view);

    CRect rect;                  // the frame: picture in a bottom corner, pointer bend opposite
    CPoint ptPointe;             // the pointer's tip
    int bDroite = 0;             // 0: picture against the right edge, pointing left; 1: mirrored
    int nPresentation = 0;       // 0 MCD, 1 UML, 2 MLD
    CRect rectSauve;
    CPoint ptPointeSauve;

    // The picture's rectangle in the frame, the bend of the pointer and where it leaves
    // the figure.
    CRect PictureRect() const;
    CPoint PointerCorner() const;
    CPoint PointerEnd() const;

    // The common record, a reserved word, the frame, the tip, the facing and the
    // presentation (from version 27); in a snapshot or clipboard stream the top, the
    // bottom and the tip once more.
    void Serialize(Archive& ar) override;
    bool IsInSelection(ViewContext* view) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    // The frame moves; the tip stays where it points.
    void MoveBy(const CSize& offset, ViewContext* view) override;
    // Handle 1 moves the tip.
    void MoveControlPoint(int index, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    CRect GetBoundsRect(ViewContext* view) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    // Goes when the user removes it, never with a linked element.
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int DistanceTo(const CPoint& point, ViewContext* view) override;
    CPoint GetCentre(ViewContext* view) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    // The frame keeps room for the picture and the pointer.
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    int GetType() const override;
    bool IsLinkable() override;
    bool IsShownWithIllustrations(ViewContext* view) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
    bool IsShownInView(ViewContext* view) override;
    bool IsVisible(ViewContext* view) override;

    // Double click: the figure turns to face the other way.
    void Mirror();

private:
    CSize PictureSize() const;
};
