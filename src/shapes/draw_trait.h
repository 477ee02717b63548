#pragma once
// A free line over the diagram: a chain of vertex elements joined by the previous and next
// pointers, as a link is a chain of nodes. The head is the start point and holds the
// line's texts; the tail is the end point and draws the whole line, straight or smoothed
// through its bends. Every vertex carries the line's whole set of attributes; the drawing
// reads the tail's.
#include <QString>

#include "model/draw_obj.h"
#include "model/rattach.h"
#include "shapes/illustration.h"

// The arrow head of a size code (0 small, 1 medium, 2 large) and a shape (barb angle in
// degrees, width increase in percent): its length and width; 0 and 0 for another size.
CSize ArrowHeadSize(const CZizarirDoc* doc, int size, int shape);

class CDrawTrait : public CDrawObj {
public:
    // The empty vertex the class factory creates before reading a record.
    CDrawTrait();
    // A new vertex of the line tool, with the document's line defaults.
    explicit CDrawTrait(CZizarirDoc* doc);
    ~CDrawTrait() override;

    CRattach rattach;            // the vertex: always free (anchor number 0) at its point
    int nEpaisseur = 1;          // width, 1 to 5
    int nStyle = 0;              // line style code
    int nTailleFleche = 0;       // arrow head size: 0 small, 1 medium, 2 large
    int nFormeFleche = 0;        // arrow head shape 0 to 50; -1 the document's
    int bLissage = 0;            // "Lissage cassure"
    CRattach rattachSauve;       // the point kept while an export scales the drawing
    int nEpaisseurSauvee = 0;

    // ---- Records ------------------------------------------------------------------------
    // The common record, then width, style, arrow size and shape (read from version 8 on)
    // and smoothing (from version 12 on). A loaded vertex raises the line counter.
    void Serialize(Archive& ar) override;
    void NoteRecordRead() override;
    // The common links pass, then the vertex.
    void SerializeLinks(Archive& ar) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;

    // ---- Chain --------------------------------------------------------------------------
    CDrawObj* GetChainHead() override;
    CDrawObj* GetHead() const;
    CDrawObj* GetTail() const;
    CDrawTexte* GetTitleText() const override;
    CDrawTexte* GetBodyText() const override;
    CDrawTexte* GetCommentText() const override;
    QString GetCommentString() override;
    bool IsInSelection(ViewContext* view) override;
    void CollectForCopy(ViewContext* view) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    void SelectChainNeighbour(ViewContext* view, int direction) override;
    CDrawObj* GetChainNeighbour(int direction) override;
    bool IsSingleSegment() override;
    // Removing a vertex only joins its neighbours; a line goes with nothing else.
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;

    // ---- Drawing and geometry -----------------------------------------------------------
    // Only the tail draws, in the body pass, when any piece of the line is in the clip.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    // The vertex's square, else its incoming piece (which sets `segmentHit`), past the
    // square of the previous vertex, which answers for itself.
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    // The incoming piece's box, widened by the line margin and 5; a head has none.
    void CalcRects(ViewContext* view, RectSet& rects) override;
    void CalcVisibleRects(ViewContext* view, RectSet& rects) override;
    CPoint GetCentre(ViewContext* view) override;
    CPoint GetLinkPoint(ViewContext* view) override;
    // A line has no texts to place.
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    bool IsLinkable() override;
    bool IsShownWithIllustrations(ViewContext* view) override;
    bool IsShownInView(ViewContext* view) override;
    bool IsVisible(ViewContext* view) override;

    // ---- Colours, identity, export ------------------------------------------------------
    // A colour goes into the three presentations at once.
    void SetPenColour(ViewContext* view, COLORREF colour) override;
    void SetFillColour(ViewContext* view, COLORREF colour) override;
    void SetFill2Colour(ViewContext* view, COLORREF colour) override;
    int GetType() const override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;

    // The line's look copied into another vertex of a chain (a vertex inserted by a break).
    void CopyLookTo(CDrawTrait& other) const;

protected:
    // The vertex and the attributes a clone takes beside the base part.
    void CopyVertexTo(CDrawTrait& copy) const;
};
