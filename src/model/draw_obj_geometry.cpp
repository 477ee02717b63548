// Where an element stands: moving it, its rectangles, its hit tests and its selection.
#include "model/draw_obj.h"

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

// ---- Moving -----------------------------------------------------------------------------

void CDrawObj::MoveBy(const CSize&, ViewContext*)
{
    // The base holds no coordinates, so a move ignores its arguments and only marks the document
    // as modified. Offset, MoveHandleTo and MoveControlPoint do the same, and without a document
    // none of them does anything.
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawObj::Offset(const CSize&)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawObj::MoveHandleTo(int, const CPoint&, ViewContext*)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawObj::MoveControlPoint(int, const CPoint&, ViewContext*)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

// ---- Geometry and hit tests -------------------------------------------------------------

bool CDrawObj::IsSelectable(ViewContext*) { return true; }
bool CDrawObj::IntersectsRect(const CRect&, ViewContext*, int*) { return false; }

// Clips the segment against the cached layout rectangle. The shadow flag is ignored here, so the
// border is that of the bare rectangle. An element without a place gives false and (0, 0), which
// is an ordinary point: test the result, not `out`.
bool CDrawObj::GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool)
{
    const CRect rect = GetRect(view);
    if (IsSentinel(rect)) {
        out = CPoint(0, 0);
        return false;
    }
    return ClipSegmentToRect(inner, outer, rect, out);
}

int CDrawObj::GetHandleCount() { return 0; }
CPoint CDrawObj::GetHandle(int) { return CPoint(0, 0); }

CRect CDrawObj::GetHandleRect(int index, ViewContext* view)
{
    const CPoint handle = GetViewHandle(view, index);
    if (IsSentinel(handle))
        return EmptySentinelRect();
    const int size = GetHandleSize();
    const int half = size / 2;
    // Right and bottom are derived from the left and top edges plus the size, so an odd size keeps
    // its full width: size 7 at x = 100 gives half 3 and 97 to 104, where x + half would stop at
    // 103.
    return CRect(handle.x - half, handle.y - half, handle.x - half + size, handle.y - half + size);
}

QString CDrawObj::GetHandleCursor(int) { return QStringLiteral("IDC_ARROW"); }
// The per-window operations fall back on the window-less ones. HitTest and GetHandleRect go
// through these, so a class whose handles do not depend on the window overrides only the
// window-less set.
int CDrawObj::GetViewHandleCount(ViewContext*) { return GetHandleCount(); }
CPoint CDrawObj::GetViewHandle(ViewContext*, int index) { return GetHandle(index); }
QString CDrawObj::GetViewHandleCursor(ViewContext*, int index) { return GetHandleCursor(index); }

void CDrawObj::Invalidate(ViewContext* sender)
{
    if (m_pDoc)
        m_pDoc->UpdateAllViews(sender);
}

void CDrawObj::InvalidateAll()
{
    if (m_pDoc)
        m_pDoc->UpdateAllViews();
}

void CDrawObj::InvalidateInView(ViewContext* view)
{
    if (!view) {
        InvalidateAll();
        return;
    }
    CRect r = GetVisibleRect(view);
    if (IsSentinel(r))
        return;
    // A selected element shows its handles around it.
    if (view->IsSelected(this)) {
        r.left -= 4;
        r.top -= 5;
        r.right += 5;
        r.bottom += 4;
    }
    // Applied after the handle margins, so a selected element spanning x 100 to 200 is repainted
    // from 95 to 206, an unselected one from 99 to 201.
    r.InflateRect(1, 1);
    view->InvalidateDeviceRect(view->DocToClient(r));
}

// Clears only the flags; the old rectangles stay in their arrays until the next getter recomputes
// them. Anything that changes the geometry must come through here, or the getters keep answering
// the old places.
void CDrawObj::ResetLayoutCache(bool all)
{
    m_bRectsValid = m_bVisibleRectsValid = m_bScrollRectsValid = false;
    if (all)
        m_bLaidOut = false;
}

void CDrawObj::AddShadowToRect(CRect& rect)
{
    if (!m_bOmbre)
        return;
    int size = GetShadowSize(true);
    // A size of -1 defers to the settings of the element's group. Outside the groups the call
    // leaves -1 in place, and returning here keeps it from shrinking the rectangle by one.
    if (size == -1 && !GetGroupShadowSize(size))
        return;
    rect.right += size;
    rect.bottom += size;
}

bool CDrawObj::GetGroupShadowSize(int& size) const
{
    if (!m_pDoc)
        return false;
    const int type = GetType();
    const ModelSettings& s = m_pDoc->m_settings;
    // The groups are bits tested in order, so a type carrying several takes the first match, text
    // before entity before association.
    if (type & DrawType::GroupText)
        size = s.EpaisseurOmbreTexte;
    else if (type & DrawType::GroupEntity)
        size = s.EpaisseurOmbreEntite;
    else if (type & DrawType::GroupAssociation)
        size = s.EpaisseurOmbreRelation;
    else
        return false;
    return true;
}

void CDrawObj::CalcRects(ViewContext*, RectSet& rects) { rects.fill(EmptySentinelRect()); }
void CDrawObj::CalcVisibleRects(ViewContext* view, RectSet& rects) { CalcRects(view, rects); }

int CDrawObj::PresentationOf(const ViewContext* view, bool uml, bool mld)
{
    if (view)
        return view->Presentation();
    return uml ? PRESENTATION_UML : (mld ? PRESENTATION_MLD : PRESENTATION_MCD);
}

// A view overrides all three flags; they count only when it is null, and then `uml` wins over
// `mld`. UML with types gives 1 x 2 + 0 = 2, MLD without types 2 x 2 + 1 = 5.
int CDrawObj::RectIndex(const ViewContext* view, bool uml, bool mld, bool types)
{
    if (view)
        types = view->m_bAfficherType != 0;
    return PresentationOf(view, uml, mld) * 2 + (types ? 0 : 1);
}

CRect CDrawObj::GetRect(ViewContext* view, bool uml, bool mld, bool types)
{
    // One calculation fills all six rectangles with the view of the first caller; later calls only
    // pick an index, even for another view. The flag is set after CalcRects returns, so an
    // override that calls GetRect or GetRects on the same element would recurse without end.
    if (!m_bRectsValid) {
        CalcRects(view, m_rects);
        m_bRectsValid = true;
        m_bLaidOut = true;
    }
    return m_rects[RectIndex(view, uml, mld, types)];
}

void CDrawObj::GetRects(ViewContext* view, RectSet& rects)
{
    if (!m_bRectsValid) {
        CalcRects(view, m_rects);
        m_bRectsValid = true;
        m_bLaidOut = true;
    }
    rects = m_rects;
}

CRect CDrawObj::GetBoundsRect(ViewContext* view) { return GetRect(view); }

CRect CDrawObj::GetVisibleRect(ViewContext* view, bool uml, bool mld, bool types)
{
    // Cached apart from the layout rectangles: the base calculation runs CalcRects again into this
    // set and leaves m_rects and its flag untouched.
    if (!m_bVisibleRectsValid) {
        CalcVisibleRects(view, m_visibleRects);
        m_bVisibleRectsValid = true;
    }
    return m_visibleRects[RectIndex(view, uml, mld, types)];
}

void CDrawObj::CalcScrollRects(ViewContext*, RectSet& rects) { rects.fill(EmptySentinelRect()); }

CRect CDrawObj::GetScrollRect(ViewContext* view, bool uml, bool mld, bool types)
{
    if (!m_bScrollRectsValid) {
        CalcScrollRects(view, m_scrollRects);
        m_bScrollRectsValid = true;
    }
    return m_scrollRects[RectIndex(view, uml, mld, types)];
}

// Answers the handle number, from 1, then -1 for the element itself and 0 for a miss. Handles come
// first because they overlap the rectangle's edge and may reach outside it.
int CDrawObj::HitTest(const CPoint& point, ViewContext* view, bool handles)
{
    if (handles) {
        const int count = GetViewHandleCount(view);
        for (int i = 1; i <= count; ++i) {
            const CRect r = GetHandleRect(i, view);
            if (!IsSentinel(r) && r.PtInRect(point))
                return i;
        }
    }
    return GetRect(view).PtInRect(point) ? -1 : 0;
}

CDrawTexte* CDrawObj::HitTestScrollBar(const CPoint& point, ViewContext* view)
{
    // Only an element with handles (a selectable box) offers its texts' thumbs.
    if (GetHandleCount() <= 0)
        return nullptr;
    // The title is tried before the body, so it wins where two thumbs overlap.
    for (CDrawTexte* text : {m_pTitre, m_pCorps}) {
        if (!text || !text->m_bAscenseur)
            continue;
        const CRect thumb = text->GetScrollRect(view);
        if (!IsSentinel(thumb) && thumb.PtInRect(point))
            return text;
    }
    return nullptr;
}

void CDrawObj::ScrollBy(const CSize&, ViewContext*) {}

void CDrawObj::GetScrollInfo(ViewContext*, int& position, int& lower, int& upper)
{
    position = lower = upper = 0;
}

// ---- Selection --------------------------------------------------------------------------

bool CDrawObj::AcceptsLinkedSelection(ViewContext*, CDrawObj*, CDrawObj*) { return true; }

void CDrawObj::AddToSelection(ViewContext* view)
{
    if (!view) {
        InvalidateAll();
        return;
    }
    if (!view->m_lstMarques.contains(this))
        view->m_lstMarques.append(this);
}

void CDrawObj::SelectWithLinked(ViewContext* view, CDrawObj* origin)
{
    if (!view) {
        InvalidateAll();
        return;
    }
    // Recorded before the neighbours are walked: links can run both ways, and with A linked to B
    // and B to A the recursion would otherwise never end. Elements already in the list on entry
    // are skipped as neighbours too.
    view->m_lstVisites.append(this);
    AddToSelection(view);
    const ObjectList linked = m_liens; // propagation may change the lists
    for (CDrawObj* other : linked) {
        // `origin` stays the element the walk started from, while `this` is the neighbour it
        // arrives from, so an override can decide on either.
        if (!view->m_lstVisites.contains(other) && other->AcceptsLinkedSelection(view, origin, this))
            other->SelectWithLinked(view, origin);
    }
}

void CDrawObj::SelectChainNeighbour(ViewContext*, int) {}
CDrawObj* CDrawObj::GetChainNeighbour(int) { return nullptr; }
int CDrawObj::DistanceTo(const CPoint&, ViewContext*) { return 99999999; }
// This is the real point (0, 0), not the unset one, so IsSentinel does not filter it out;
// GetLinkPoint passes it on.
CPoint CDrawObj::GetCentre(ViewContext*) { return CPoint(0, 0); }
CPoint CDrawObj::GetLinkPoint(ViewContext* view) { return GetCentre(view); }

int CDrawObj::CalcSize(ViewContext*, int, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    // Zero means left and top for each presentation, and anchors at (0, 0) count as places. An
    // override that wants no text somewhere must set that anchor to -9999 itself.
    alignments.fill(0);
    anchors.fill(CPoint(0, 0));
    return 0;
}
