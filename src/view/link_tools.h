#pragma once
// The link tool and its two polyline variants. A press starts from the nearest element that
// may start a link; releases and clicks in empty space add bend points; a release over an
// element the start accepts ends the link. Lines and arrows take the same clicks and end at
// a double click. With the break tool current, the link tool breaks the link, line or arrow
// under the released button instead.
#include <QList>

#include "view/tools.h"

class CToolArc : public CToolBase {
public:
    // `linkMode` 1: both ends are elements; 0: a free polyline of kind `kind`.
    CToolArc(int kind = 0x4, int notify = 1, int entityPair = 1, int linkMode = 1);

    void OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnLButtonDblClk(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void DrawFeedback(CZizarirView* view, DrawContext& dc) override;

    // The stored kinds that may end a link started on an element of stored kind `startKind`.
    int GetEndMask(int startKind) const;

    int bEntitePair;
    QList<CPoint> bendPoints; // logical
    int nStartKind = 0;
    CPoint ptStart;
    CPoint ptStartAnchor;
    int nClicks = 0;
    int bLinkMode;

private:
    void EndGesture(CZizarirView* view, const CPoint& point, bool doubleClick);
    void AddBendPoint(CZizarirView* view, const CPoint& client, const CPoint& lp);
    // The topmost element under `lp` that may end the link.
    CDrawObj* EndElementAt(CZizarirView* view, const CPoint& lp) const;
    // An association halfway between the last fixed point and `lp`, linked to `to`.
    CDrawObj* InsertAssociation(CZizarirView* view, CDrawObj* to, const CPoint& lp);
    void Finish(CZizarirView* view, const CPoint& point);
    void FinishPolyline(CZizarirView* view, const CPoint& point);
    bool BreakMode(CZizarirView* view) const;

    // Where the rubber band's last piece ends, client pixels.
    CPoint ptPrev;
};

// The element nearest to `point` among those of the stored kinds of `kindMask` the view
// shows and that take links (squared distances; the topmost on ties); null when none
// is nearer than the unreachable distance.
CDrawObj* FindNearestElement(CZizarirView* view, const CPoint& point, int kindMask);

// Ends a link, line or arrow the view has open, making nothing: a tool chosen while the
// gesture waits for its next click replaces it.
void CancelLinkGesture(CZizarirView* view);

