/*
 * Handles the mouse gestures that draw links and polylines and that break a link. A press opens
 * the gesture and captures the mouse; each release then either leaves it open, adds a bend or ends
 * it. The window's gesture record holds whether the button is down, while the tool holds the click
 * count, the start and the bends. A gesture counts as open when the record says so and the window
 * still has the capture, so the handlers test both. Bends and the start anchor are in model units,
 * the last pointer position in client pixels.
 */
#include "view/link_tools.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cstdlib>

#include "mcd/clear_placement.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/rattach.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "mcd/draw_arc.h"
#include "shapes/draw_trait.h"
#include "mcd/link_breaking.h"
#include "mcd/link_creation.h"
#include "view/view_tools.h"
#include "view/zizarir_view.h"

namespace {

constexpr int kCursorLink = 13001;
constexpr int kCursorLine = 13059;
constexpr int kCursorArrow = 13060;
constexpr int kCursorBusy = 115;
constexpr int kUnreachable = 99999999;

// The stored kinds a link may start from.
constexpr int kStartKinds = DrawKind::Relation | DrawKind::Entite | DrawKind::Image | DrawKind::Cif | DrawKind::Titre
    | DrawKind::Heritage | DrawKind::Contrainte | DrawKind::Regle | DrawKind::Rectangle | DrawKind::Ellipse
    | DrawKind::Prof | DrawKind::Crayon;

// A first release closer than this to the press, on either axis, is a click.
constexpr int kMinimumDrag = 10;

// `layout` also resets the cached layout, needed once elements have been added; without it the
// other caches alone are dropped.
void DropCaches(CZizarirDoc& doc, bool layout)
{
    for (CDrawObj* e : doc.m_objets) {
        e->InvalidateCaches();
        if (layout)
            e->ResetLayoutCache(false);
    }
}

} // namespace

// Picks the closest linkable, selectable element whose kind has no bit outside `kindMask`. The
// walk runs from the end of the list and replaces the best only on a strictly smaller distance, so
// at equal distance the element later in the list wins.
CDrawObj* FindNearestElement(CZizarirView* view, const CPoint& point, int kindMask)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return nullptr;
    CDrawObj* best = nullptr;
    int bestDistance = kUnreachable;
    for (auto it = doc->m_objets.crbegin(); it != doc->m_objets.crend(); ++it) {
        CDrawObj* e = *it;
        if ((e->m_nKind & ~kindMask) || !e->IsLinkable() || !e->IsSelectable(view))
            continue;
        const int d = e->DistanceTo(point, view);
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

CToolArc::CToolArc(int kind, int notify, int entityPair, int linkMode)
    : CToolBase(kind, notify), bEntitePair(entityPair), bLinkMode(linkMode)
{
}

// The same tool object makes links and breaks them; the document's current tool kind decides
// which, so this is asked again at each event.
bool CToolArc::BreakMode(CZizarirView* view) const
{
    const CZizarirDoc* doc = view->GetDocument();
    return bLinkMode && doc && doc->ToolKind() == TOOL_CASSER_ARC;
}

int CToolArc::GetEndMask(int startKind) const { return LinkEndMask(startKind, bEntitePair != 0); }

// Unlike the nearest search, this needs the point on or beside the element: a hit, or contact with
// a small square around it, (99,49) to (101,51) for the point (100,50). Walking from the end of
// the list lets the later of two overlapping elements win.
CDrawObj* CToolArc::EndElementAt(CZizarirView* view, const CPoint& lp) const
{
    CZizarirDoc* doc = view->GetDocument();
    const int mask = GetEndMask(nStartKind);
    const CRect hit(lp.x - 1, lp.y - 1, lp.x + 1, lp.y + 1);
    for (auto it = doc->m_objets.crbegin(); it != doc->m_objets.crend(); ++it) {
        CDrawObj* e = *it;
        if (!(e->m_nKind & mask) || !e->IsLinkable() || !e->IsSelectable(view))
            continue;
        if (e->HitTest(lp, view, false) != 0 || e->IntersectsRect(hit, view))
            return e;
    }
    return nullptr;
}

void CToolArc::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // A gesture is open while its window holds the mouse.
    if (view->Tools().gesture.buttonDown && view->HasCapture()) {
        // A further press is just counted; its release decides whether it bends or ends the line.
        ++nClicks;
        return;
    }
    nClicks = 1;
    view->SetCapture();
    view->Tools().gesture.downPoint = view->Tools().gesture.lastPoint = point;
    view->Tools().gesture.buttonDown = 1;
    view->Tools().gesture.selectMode = SELECT_SIZE;
    view->Tools().gesture.selectHandle = 1;
    view->Tools().gesture.element = nullptr;
    if (BreakMode(view))
        return;

    bendPoints.clear();
    const CPoint lp = view->DPtoLP(point);
    ptStart = lp;
    if (bLinkMode) {
        CDrawObj* start = FindNearestElement(view, lp, kStartKinds);
        if (!start) {
            // No element to start from: the gesture is closed again, so that the moves and the
            // release that follow do nothing.
            view->Tools().gesture.buttonDown = 0;
            view->ReleaseCapture();
            return;
        }
        nStartKind = start->m_nKind;
        // Where a link leaving the element at this point attaches.
        CRattach anchor;
        // Set before the call so that the element can clear it: non-zero afterwards takes the
        // element's own link point, zero takes the point left in the anchor.
        anchor.nAncre = 1;
        anchor.pt = lp;
        start->InitLinkAnchor(lp, anchor);
        ptStartAnchor = anchor.nAncre ? start->GetLinkPoint(view) : anchor.pt;
    } else {
        ptStartAnchor = SnapToolPoint(*doc, lp);
    }
    ptPrev = point;
    // The callback holds this tool, so each way of ending the gesture has to remove it.
    view->SetToolFeedback([this](CZizarirView* v, DrawContext& dc) { DrawFeedback(v, dc); });
    view->viewport()->update();
    view->SetCursorResource(kCursorBusy, false);
}

void CToolArc::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    view->Tools().gesture.lastPoint = point;
    const bool breaking = BreakMode(view);
    int cursor = breaking ? kCursorBusy : (bLinkMode ? kCursorLink : (nKind == DrawType::Fleche ? kCursorArrow : kCursorLine));
    if (view->Tools().gesture.buttonDown && !breaking && view->HasCapture()) {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        // The press point follows the scrolled content: pressed at x = 200 and scrolled by 15, it
        // becomes 185.
        view->Tools().gesture.downPoint = CPoint(view->Tools().gesture.downPoint.x - d.cx, view->Tools().gesture.downPoint.y - d.cy);
        // While a link is drawn, the link cursor tells that the element under the pointer may take
        // its end.
        cursor = bLinkMode && EndElementAt(view, view->DPtoLP(point)) ? kCursorLink : kCursorBusy;
        ptPrev = point;
        view->viewport()->update();
    } else if (view->Tools().gesture.buttonDown) {
        cursor = kCursorBusy;
    }
    view->SetCursorResource(cursor, false);
}

void CToolArc::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    if (BreakMode(view)) {
        if (!view->Tools().gesture.buttonDown || !view->HasCapture())
            return;
        CDrawObj* node = BreakAtPoint(*doc, view, view->DPtoLP(point), false, true);
        // With its press point moved to the release point, the select tool sees a release without
        // a drag.
        SelectTool(view).ptDown = point;
        SelectTool(view).OnLButtonUp(view, keys, point);
        if (node) {
            // The new node joins its chain in the list, as an undo reading the step puts
            // it: the step then holds the list in the order it comes back in.
            doc->ArrangeObjects();
            view->GetDocument()->RequestCommit(CZizarirDoc::Commit::Snapshot);
        }
        return;
    }
    if (view->Tools().gesture.buttonDown && view->HasCapture())
        EndGesture(view, point, false);
}

// Ends a polyline; a link ends on the release over an element instead.
void CToolArc::OnLButtonDblClk(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    if (bLinkMode || !view->Tools().gesture.buttonDown || !view->HasCapture())
        return;
    EndGesture(view, point, true);
}

void CToolArc::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool(view).OnRButtonDown(view, keys, point);
}

void CToolArc::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    view->SetToolFeedback({});
    view->viewport()->update();
    SelectTool(view).OnRButtonUp(view, keys, point);
    bendPoints.clear();
}

void CToolArc::AddBendPoint(CZizarirView* view, const CPoint& client, const CPoint& lp)
{
    ptPrev = client;
    bendPoints.append(SnapToolPoint(*view->GetDocument(), lp));
    view->viewport()->update();
}

// Decides what a release or double click does. Returning without a call to a finishing method
// leaves the gesture open for the next click.
void CToolArc::EndGesture(CZizarirView* view, const CPoint& point, bool doubleClick)
{
    CZizarirDoc& doc = *view->GetDocument();
    const CPoint lp = view->DPtoLP(point);
    if (nClicks == 1) {
        const CPoint snapped = SnapToolPoint(doc, lp);
        // Both axes must have moved enough: from (100,100) to a snapped (150,104), the 4 units in
        // height make it a click, and the line goes on by further clicks.
        if (std::abs(snapped.x - ptStart.x) < kMinimumDrag || std::abs(snapped.y - ptStart.y) < kMinimumDrag)
            return;
    }
    if (!bLinkMode) {
        if (nClicks == 1)
            return;
        if (doubleClick)
            FinishPolyline(view, point);
        else
            AddBendPoint(view, point, lp);
        return;
    }

    CDrawObj* end = EndElementAt(view, lp);
    // Over empty ground the first release adds no bend, later ones do.
    if (!end) {
        if (nClicks != 1)
            AddBendPoint(view, point, lp);
        return;
    }
    // Both ends are looked up again by distance, within the kind found at the press and the kind
    // found under the release.
    CDrawObj* from = FindNearestElement(view, ptStartAnchor, nStartKind);
    CDrawObj* to = FindNearestElement(view, lp, end->m_nKind);
    // Each end must accept the other; a refusal turns the click into a bend.
    if (!from || !to || !from->Validate(to) || !to->Validate(from)) {
        AddBendPoint(view, point, lp);
        return;
    }
    // A link back to its own start needs three clicks, for instance the start, a bend in empty
    // ground, then the element again.
    if (from == to && nClicks < 3)
        return;
    CPoint toPoint = lp;
    // Two entities are not linked directly: an association goes between them and becomes the end
    // of this link. The bends go to the first entity's leg, the other leg being made without any.
    if (from->m_nKind == DrawKind::Entite && to->m_nKind == DrawKind::Entite) {
        to = InsertAssociation(view, to, lp);
        if (!to) {
            AddBendPoint(view, point, lp);
            return;
        }
        toPoint = to->GetLinkPoint(view);
    }
    if (!CreateLink(doc, view, from, ptStartAnchor, to, toPoint, bendPoints)) {
        // A link of an element to itself: nothing is made, the point bends the line.
        AddBendPoint(view, point, lp);
        return;
    }
    Finish(view, point);
}

// Creates the association and its leg to the second entity; the caller makes the leg from the
// first. Null when no association could be made.
CDrawObj* CToolArc::InsertAssociation(CZizarirView* view, CDrawObj* to, const CPoint& lp)
{
    CZizarirDoc& doc = *view->GetDocument();
    const CPoint a = view->LPtoDP(bendPoints.isEmpty() ? ptStartAnchor : bendPoints.last());
    const CPoint b = view->LPtoDP(lp);
    // Halfway along the last segment, not the whole line: from the last bend, or the start without
    // bends, to the release. With client points (100,40) and (301,40) it is (200,40), the half
    // being cut off.
    const CPoint middle = view->DPtoLP(CPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
    CDrawObj* association = AddNewRelation(doc, view, middle);
    if (!association)
        return nullptr;
    // Clear of what is there, with room for the labels of its two legs.
    MoveToClearPlace(doc, view, association, {});
    doc.ArrangeObjects();
    // The second entity's leg first, so that it takes the lower link number.
    CreateLink(doc, view, to, to->GetLinkPoint(view), association, association->GetLinkPoint(view), {});
    DropCaches(doc, true);
    doc.SetModifiedFlag();
    return association;
}

// Called once the link exists. The bends can be cleared here because the link was already created
// from them.
void CToolArc::Finish(CZizarirView* view, const CPoint& point)
{
    CZizarirDoc& doc = *view->GetDocument();
    view->SetToolFeedback({});
    bendPoints.clear();
    SelectTool(view).ptDown = point;
    SelectTool(view).OnLButtonUp(view, {}, point);
    // Dropped before the views are updated, so that they do not redraw from the layout that
    // preceded the link.
    DropCaches(doc, true);
    doc.SetModifiedFlag();
    doc.ArrangeObjects();
    doc.UpdateAllViews();
    view->viewport()->update();
    // Without notification the check runs at once and the caches it may have outdated are dropped;
    // otherwise a regenerating commit is requested.
    if (!bNotify) {
        doc.CheckAfterEdit();
        DropCaches(doc, false);
    } else {
        view->GetDocument()->RequestCommit(CZizarirDoc::Commit::Regenerate);
    }
}

void CToolArc::FinishPolyline(CZizarirView* view, const CPoint& point)
{
    CZizarirDoc& doc = *view->GetDocument();
    // The double click's own point is not added: the release of its first click has already put a
    // bend there.
    QList<CPoint> points{ptStartAnchor};
    points += bendPoints;
    CDrawTrait* line = CreatePolyline(doc, view, nKind == DrawType::Fleche ? DrawKind::Fleche : DrawKind::Trait, points);
    view->SetToolFeedback({});
    bendPoints.clear();
    SelectTool(view).ptDown = point;
    SelectTool(view).OnLButtonUp(view, {}, point);
    doc.UpdateAllViews();
    view->viewport()->update();
    // Lines shape no table: the change is recorded for undo without regenerating.
    if (line)
        view->GetDocument()->RequestCommit(CZizarirDoc::Commit::Snapshot);
}

void CToolArc::DrawFeedback(CZizarirView* view, DrawContext& dc)
{
    if (!view->Tools().gesture.buttonDown || BreakMode(view))
        return;
    QPolygon band;
    band << QPoint(ptStartAnchor.x, ptStartAnchor.y);
    for (const CPoint& p : bendPoints)
        band << QPoint(p.x, p.y);
    // Converted at each painting, so the loose end stays under the pointer when the view scrolls.
    const CPoint last = view->DPtoLP(ptPrev);
    band << QPoint(last.x, last.y);
    QPainter* painter = dc.painter();
    painter->save();
    // Width 0 is a cosmetic pen: one pixel wide at any zoom.
    painter->setPen(QPen(Qt::black, 0, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(band);
    painter->restore();
}

// Abandons an open link, line or arrow gesture. Elements are created when a gesture ends, so
// dropping the bends and the feedback leaves the document as it was.
void CancelLinkGesture(CZizarirView* view)
{
    ViewTools& tools = view->Tools();
    CToolBase* tool = CurrentTool(view);
    if (tool != &tools.Link() && tool != &tools.Line() && tool != &tools.Arrow())
        return;
    if (!tools.gesture.buttonDown || !view->HasCapture())
        return;
    view->SetToolFeedback({});
    // The comparison above makes this cast valid: the tool is one of the three link tools.
    static_cast<CToolArc*>(tool)->bendPoints.clear();
    view->ReleaseCapture();
    tools.gesture.buttonDown = 0;
    view->viewport()->update();
}
