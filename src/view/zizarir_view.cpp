// The diagram window: mapping, zoom, scrolling, selection and the document's notifications.
#include "view/zizarir_view.h"

#include <QToolTip>
#include "view/tools.h"
#include "view/view_tools.h"


#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/told_places.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "platform/mul_div.h"
#include "model/chain_walk.h"
#include "view/bounds.h"

CZizarirView::CZizarirView(CZizarirDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pDoc(doc)
    , m_tools(std::make_unique<ViewTools>())
{
    setObjectName(QStringLiteral("diagramView"));
    setAccessibleName(QStringLiteral("Schéma"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    // Without tracking, Qt reports moves only while a button is down, and the hover cursor and
    // tips of the select tool would never be updated.
    viewport()->setMouseTracking(true);
    // Every paint covers its whole area: no background erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // ScreenExtents multiplies by this value, so a screen that reports no resolution falls back to
    // 96, which leaves sizes unscaled.
    m_nDpi = viewport()->logicalDpiX() > 0 ? viewport()->logicalDpiX() : 96;
    UpdateScrollSizes();
    // A link made or removed changes what link breaking may do.
    if (doc)
        connect(doc, &CZizarirDoc::editCommitted, this, &CZizarirView::toolStateChanged);
}

CZizarirView::~CZizarirView()
{
    // The document owns the elements: the lists only let go of them.
    ClearSelectionLists();
}

void CZizarirView::EndGesture()
{
    // Read before Forget and the resets below clear these very fields; the repaint then happens
    // only when there was feedback or a drag to wipe off the screen.
    const bool underWay = m_bCapture || m_tools->gesture.buttonDown || m_toolFeedback;
    m_tools->Forget();
    m_toolFeedback = {};
    m_bCapture = false;
    m_bDeplaceClavier = 0;
    if (underWay)
        viewport()->update();
}

void CZizarirView::ReleaseElements()
{
    // The gesture goes first, while the elements it points to are still there. Afterwards no
    // selection, drag, menu or gesture of this window refers to the document's elements, so the
    // document may replace them.
    EndGesture();
    ViewContext::ReleaseElements();
    m_drag = {};
    m_pObjetMenu = nullptr;
    // The bounds stay with the list they follow, never read for another list.
    m_bReleasedBoundsValid = m_bPaintBoundsValid && m_staleBounds.isEmpty() && m_staleBoundPlaces.empty() && m_pDoc
        && BoundsFollow(m_pDoc->m_objets);
    // Emptied only after the flag above has looked at them, since pending stale marks forbid
    // carrying the bounds over. m_paintBounds and its list are left filled on purpose:
    // ElementsRestored may still copy from them.
    m_staleBounds.clear();
    m_staleBoundPlaces.clear();
    m_paintBoundsPlaces.clear();
    m_bPaintBoundsValid = false;
}

// True when the stored bounds belong to exactly this list, in this order. The insertion count is
// compared as well because equal pointers prove little: a new element can be allocated at the
// address of a deleted one.
bool CZizarirView::BoundsFollow(const ObjectList& elements) const
{
    return m_paintBoundsInsertions == m_pDoc->ElementsInserted() && m_paintBoundsList.size() == size_t(elements.size())
        && std::equal(elements.cbegin(), elements.cend(), m_paintBoundsList.cbegin());
}

void CZizarirView::ElementsRestored(const std::vector<qint32>& formerPlaces)
{
    // The flag is consumed here, so the bounds kept by one release serve at most one restoration.
    // When it is false, nothing is copied and the bounds stay as they were.
    if (std::exchange(m_bReleasedBoundsValid, false))
        CarryBoundsOver(formerPlaces);
}

void CZizarirView::KeepBoundsAfterRemoval(const ObjectList& relaid, const ObjectList& joined)
{
    // The elements left stand in the order they stood: each is found further on in the list
    // the bounds followed, and keeps its bounds, unless it was laid out again.
    const ObjectList& elements = m_pDoc->m_objets;
    // Filled by one forward walk over both lists, so the cost is linear. If the bounds followed A
    // B C D and B was deleted, A C D get the former places 0, 2 and 3. An early return leaves the
    // stored bounds untouched.
    std::vector<qint32> formerPlaces(std::size_t(elements.size()), -1);
    std::size_t former = 0;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        while (former < m_paintBoundsList.size() && m_paintBoundsList[former] != elements.at(i))
            ++former;
        if (former == m_paintBoundsList.size())
            return; // in another order: every element is measured again
        formerPlaces[std::size_t(i)] = qint32(former++);
    }
    // Bounds marked stale before the deletion (a move, a selection not painted yet) are
    // measured at the places their elements take now.
    if (!m_staleBoundPlaces.empty() || !m_staleBounds.isEmpty()) {
        // Old places are turned into flags because the marks use the numbering from before the
        // deletion. Every entry of formerPlaces is still 0 or more here, so it can index this
        // array directly.
        std::vector<char> staleBefore(m_paintBoundsList.size(), 0);
        for (const qsizetype place : m_staleBoundPlaces)
            if (place >= 0 && std::size_t(place) < staleBefore.size())
                staleBefore[std::size_t(place)] = 1;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            qint32& place = formerPlaces[std::size_t(i)];
            if (staleBefore[std::size_t(place)] || (!m_staleBounds.isEmpty() && m_staleBounds.contains(elements.at(i))))
                place = -1;
        }
    }
    // Makes the places of the chains concerned negative, which the loop below reads as "measure
    // again". It has to follow the loop above, which uses each place as an index and could not
    // take a -1.
    ClearPlacesOfChains(elements, formerPlaces, relaid, joined);
    // The bounds move towards the front of their own array: each element stands at or before
    // its former place, further on than the places already filled.
    m_staleBoundPlaces.clear();
    // With former places 0, 2 and -1, slot 0 keeps its rectangle, slot 1 receives the one from
    // slot 2, and slot 2 is listed as stale, its old content no longer counting.
    for (std::size_t i = 0; i < formerPlaces.size(); ++i) {
        if (const qint32 place = formerPlaces[i]; place >= 0 && std::size_t(place) < m_paintBounds.size())
            m_paintBounds[i] = m_paintBounds[std::size_t(place)];
        else
            m_staleBoundPlaces.push_back(qsizetype(i));
    }
    // Shortened only now, because the copies above read from places beyond the new length.
    m_paintBounds.resize(formerPlaces.size());
    m_paintBoundsList.assign(elements.cbegin(), elements.cend());
    m_paintBoundsInsertions = m_pDoc->ElementsInserted();
    m_staleBounds.clear();
    m_paintBoundsPlaces.clear();
    m_bPaintBoundsValid = true;
#ifndef NDEBUG
    m_bBoundsCarriedOver = m_bPaintBoundsValid;
#endif
}

void CZizarirView::ElementsDerived(const QSet<const CDrawObj*>* around)
{
    // The elements checked again are measured again at the next paint; after the whole
    // model was derived, every element.
    if (!m_bPaintBoundsValid || !m_pDoc)
        return;
    if (!around) {
        m_bPaintBoundsValid = false;
        return;
    }
    // Zero means "keep" here and is no real place; only the sign is read afterwards. The stale
    // places found are added to those already waiting, which still have to be measured.
    std::vector<qint32> places(std::size_t(m_pDoc->m_objets.size()), 0);
    ClearPlacesOfChains(m_pDoc->m_objets, places, *around);
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i] < 0)
            m_staleBoundPlaces.push_back(qsizetype(i));
}

// Rebuilds the bounds for a list whose elements may stand in any order, which is why it fills a
// second array: with former places 2, 0 and -1, copying within one array would overwrite slot 0
// before slot 1 had read it. A size that does not match the document's list carries nothing over.
void CZizarirView::CarryBoundsOver(const std::vector<qint32>& formerPlaces)
{
    const ObjectList& elements = m_pDoc ? m_pDoc->m_objets : ObjectList{};
    if (qsizetype(formerPlaces.size()) != elements.size())
        return;
    // The elements that look as they did keep their bounds; the others are measured at the
    // next paint.
    // Into the room the bounds before the last ones had: its pages are mapped already, where
    // the bounds of a large model, made afresh after the idle work gave the memory back,
    // would cost a fault for every page.
    std::vector<CRect> bounds = std::exchange(m_spareBounds, {});
    bounds.assign(formerPlaces.size(), CRect());
    m_staleBoundPlaces.clear();
    for (std::size_t i = 0; i < formerPlaces.size(); ++i) {
        const qint32 former = formerPlaces[i];
        if (former >= 0 && std::size_t(former) < m_paintBounds.size())
            bounds[i] = m_paintBounds[std::size_t(former)];
        else
            m_staleBoundPlaces.push_back(qsizetype(i));
    }
    // The array just read becomes the spare for the next call, so two buffers take turns and their
    // memory is reused.
    m_spareBounds = std::exchange(m_paintBounds, std::move(bounds));
    m_paintBoundsList.assign(elements.cbegin(), elements.cend());
    m_paintBoundsInsertions = m_pDoc->ElementsInserted();
    m_staleBounds.clear();
    m_paintBoundsPlaces.clear();
    m_bPaintBoundsValid = true;
}

void CZizarirView::ForgetElement(const CDrawObj* element)
{
    // To be called while the element's address still means this element: every pointer the window
    // holds to it is dropped by comparing addresses, without looking inside it.
    ViewContext::ForgetElement(element);
    if (m_pObjetMenu == element)
        m_pObjetMenu = nullptr;
    if (static_cast<const void*>(m_drag.targetText) == element) {
        m_drag.targetText = nullptr;
        m_drag.targetRow = nullptr;
    }
    // Only a gesture that handles this very element is ended; a drag on another one goes on.
    const ToolGesture& gesture = m_tools->gesture;
    if (gesture.element == element || static_cast<const void*>(gesture.scrollText) == element)
        EndGesture();
}

QByteArray CZizarirView::PlacementRecord() const
{
    return m_placementSource ? m_placementSource() : QByteArray();
}

ViewPlacementState CZizarirView::PlacementState() const
{
    ViewPlacementState state = ViewContext::PlacementState();
    state.scroll = ScrollPosition();
    return state;
}

void CZizarirView::ApplyPlacementState(const ViewPlacementState& state)
{
    ViewContext::ApplyPlacementState(state);
    // The numerator alone carries the zoom, as a percentage over 100, and both axes get the same
    // value, so a stored state can neither distort the sheet nor leave the permitted range.
    const int zoom = std::clamp(int(m_zoomNum.cx), ZOOM_MIN, ZOOM_MAX);
    m_zoomNum = CSize(zoom, zoom);
    m_zoomDen = CSize(100, 100);
    m_ptDefilement = state.scroll;
    // QScrollBar clamps a value to its current range, so the sizes are updated for the new zoom
    // before the position is set; the other way round, a far position could be cut short.
    UpdateScrollSizes();
    ScrollToPosition(state.scroll);
}

void CZizarirView::OnInitialUpdate()
{
    if (!m_pDoc)
        return;
    m_bAfficherTitre = m_pDoc->m_settings.AfficherTitre;
    m_bAfficherRubrique = m_pDoc->m_settings.AfficherRubrique;
    m_bAfficherType = m_pDoc->m_settings.AfficherType;
    // A model read from a file brings the zoom it was saved with.
    if (m_pDoc->m_zoomNum.cx > 0 && m_pDoc->m_zoomDen.cx > 0) {
        m_zoomNum = CSize(std::clamp(m_pDoc->m_zoomNum.cx, ZOOM_MIN, ZOOM_MAX),
                          std::clamp(m_pDoc->m_zoomNum.cx, ZOOM_MIN, ZOOM_MAX));
        m_zoomDen = CSize(100, 100);
    }
    // The display flags and the zoom are set before this, so that the elements are measured for
    // the presentation they will be shown in; scrolling comes later, once the scroll sizes are up
    // to date.
    RecalcObjects();
    m_pDoc->UpdatePresentationFlags(false, false, nullptr);
    UpdateScrollSizes();
    viewport()->update();
    if (m_ptDefilement != CPoint(0, 0))
        ScrollToPosition(m_ptDefilement);
    PostZoomDisplay();
}

// ---- Mapping ------------------------------------------------------------------------------

CZizarirView::Extents CZizarirView::ScreenExtents(CPoint scroll) const
{
    Extents e;
    // Example: a sheet 1000 wide and 500 high, at 192 dpi and zoom 150/100, gives W 1010, Wd 2020
    // and Ex 3030, so the window extent is 1010, the viewport extent 3030, and one model unit
    // takes 3 pixels on both axes.
    const int W = (m_pDoc ? m_pDoc->m_nLargeur : 10000) + 10;
    const int H = (m_pDoc ? m_pDoc->m_nHauteur : 10000) + 10;
    const int Wd = MulDiv(W, m_nDpi, 96);
    const int Hd = MulDiv(H, m_nDpi, 96);
    const int Ex = MulDiv(Wd, m_zoomNum.cx, m_zoomDen.cx > 0 ? m_zoomDen.cx : 100);
    const int Ey = MulDiv(Hd, m_zoomNum.cy, m_zoomDen.cy > 0 ? m_zoomDen.cy : 100);
    // One scale for both axes, taken from the longer side.
    if (W > H) {
        e.windowExt = CSize(W, W);
        // At least one pixel: Unmap divides by the viewport extent, and a tiny zoom could
        // otherwise round it to zero.
        e.viewportExt = CSize(std::max(Ex, 1), std::max(Ex, 1));
    } else {
        e.windowExt = CSize(H, H);
        e.viewportExt = CSize(std::max(Ey, 1), std::max(Ey, 1));
    }
    // Scrolling moves the origin the other way: at scroll 100 the model's origin lies 100 pixels
    // left of the window.
    e.viewportOrg = CPoint(-scroll.x, -scroll.y);
    return e;
}

CPoint CZizarirView::Map(CPoint p, const Extents& e)
{
    return CPoint(MulDiv(p.x - e.windowOrg.x, e.viewportExt.cx, e.windowExt.cx) + e.viewportOrg.x,
                  MulDiv(p.y - e.windowOrg.y, e.viewportExt.cy, e.windowExt.cy) + e.viewportOrg.y);
}

// Undoes Map up to whole numbers. With scale 3, scroll 100 and a zero window origin, model x 50
// maps to pixel 50, and (50 + 100) / 3 gives 50 back. Below scale 1 several model units share a
// pixel, so a round trip may return a neighbouring value.
CPoint CZizarirView::Unmap(CPoint p, const Extents& e)
{
    return CPoint(MulDiv(p.x - e.viewportOrg.x, e.windowExt.cx, e.viewportExt.cx) + e.windowOrg.x,
                  MulDiv(p.y - e.viewportOrg.y, e.windowExt.cy, e.viewportExt.cy) + e.windowOrg.y);
}

CPoint CZizarirView::LPtoDP(CPoint logical) const
{
    // While m_bPrintMapping is set, the print extents replace the screen's and the scroll position
    // has no effect; DPtoLP, Mapping and PrepareDC make the same choice, so they agree with one
    // another.
    return Map(logical, m_bPrintMapping ? m_printExtents : ScreenExtents(ScrollPosition()));
}

CPoint CZizarirView::DPtoLP(CPoint device) const
{
    return Unmap(device, m_bPrintMapping ? m_printExtents : ScreenExtents(ScrollPosition()));
}

CRect CZizarirView::LPtoDP(const CRect& logical) const
{
    const CPoint a = LPtoDP(logical.TopLeft()), b = LPtoDP(CPoint(logical.right, logical.bottom));
    return CRect(a.x, a.y, b.x, b.y);
}

CRect CZizarirView::DPtoLP(const CRect& device) const
{
    const CPoint a = DPtoLP(device.TopLeft()), b = DPtoLP(CPoint(device.right, device.bottom));
    return CRect(a.x, a.y, b.x, b.y);
}

CRect CZizarirView::DocToClient(const CRect& logical) const
{
    // Corners are mapped one by one, so a rectangle with reversed sides stays reversed;
    // normalizing lets callers rely on left and top being the smaller values.
    CRect r = LPtoDP(logical);
    r.NormalizeRect();
    return r;
}

QTransform CZizarirView::Mapping() const
{
    // The same mapping as LPtoDP in floating point, without rounding to whole pixels: x becomes x
    // * sx plus the viewport origin less the scaled window origin.
    const Extents e = m_bPrintMapping ? m_printExtents : ScreenExtents(ScrollPosition());
    const double sx = double(e.viewportExt.cx) / e.windowExt.cx;
    const double sy = double(e.viewportExt.cy) / e.windowExt.cy;
    return QTransform(sx, 0, 0, sy, e.viewportOrg.x - e.windowOrg.x * sx, e.viewportOrg.y - e.windowOrg.y * sy);
}

void CZizarirView::ApplyExtents(DrawContext& dc, const Extents& e) const
{
    dc.SetMapMode(m_pDoc ? m_pDoc->m_nModeMapping : MM_ANISOTROPIC);
    dc.SetWindowExt(e.windowExt);
    dc.SetViewportExt(e.viewportExt);
    dc.SetWindowOrg(e.windowOrg);
    dc.SetViewportOrg(e.viewportOrg);
}

void CZizarirView::PrepareDC(DrawContext& dc) const
{
    ApplyExtents(dc, m_bPrintMapping ? m_printExtents : ScreenExtents(ScrollPosition()));
}

CPoint CZizarirView::ScrollPosition() const
{
    return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CZizarirView::SetScrollBars(CPoint position)
{
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
}

void CZizarirView::ScrollToPosition(CPoint device)
{
    SetScrollBars(device);
    // Asked for explicitly because a bar whose value does not change signals nothing, and the
    // caller still expects a repaint.
    viewport()->update();
}

// Room left around what a window is scrolled to show.
constexpr int kShowMargin = 20;

void CZizarirView::ShowFromOrigin(const CRect& logical)
{
    // From scroll zero, client pixels equal scroll positions, so the rectangle mapped below can be
    // used directly as a target. An empty rectangle just leaves the window at the origin.
    ScrollToPosition(CPoint(0, 0));
    if (logical.IsRectEmpty())
        return;
    const CRect client = DocToClient(logical);
    const QSize seen = viewport()->size();
    // Only the top left corner has to be visible with the margin. In a window 800 wide, a left
    // edge at 790 fails the test against 780, and the window scrolls to 770, leaving 20 pixels
    // before it.
    if (client.left < seen.width() - kShowMargin && client.top < seen.height() - kShowMargin)
        return;
    ScrollToPosition(CPoint(std::max(0, client.left - kShowMargin), std::max(0, client.top - kShowMargin)));
}

// ---- Selection ----------------------------------------------------------------------------

bool CZizarirView::SelectStep(CDrawObj* e)
{
    // False for null, for an element already selected and for one that declines, so nothing enters
    // the selection twice; callers follow a chain neighbour only after true.
    if (!e || IsSelected(e) || !e->AcceptsLinkedSelection(this, nullptr, nullptr))
        return false;
    // The visited list belongs to a single walk: left from the last one, it would still name
    // elements already seen when SelectWithLinked starts from this one.
    m_lstVisites.clear();
    m_lstMarques.removeAll(e);
    m_lstSelection.append(e);
    e->SelectWithLinked(this, e);
    return true;
}

void CZizarirView::Select(CDrawObj* element, bool add, bool withChainNeighbour, bool invalidate)
{
    if (!add) {
        // Asks for a repaint of the marked elements before the list naming them is emptied;
        // afterwards nothing would tell which areas still show their marks.
        OnUpdate(HintInvalidateList);
        m_lstSelection.clear();
        m_lstMarques.clear();
        ClearAttributeState();
    }
    if (SelectStep(element) && withChainNeighbour)
        element->SelectChainNeighbour(this, 0);
    if (invalidate)
        InvalidateList(m_lstMarques);
}

void CZizarirView::SelectInRect(const CRect& rect)
{
    if (!m_pDoc)
        return;
    // The rectangle comes in client pixels, dragged in any direction, and is tested in model
    // units. What it touches is added: the earlier selection is not cleared here.
    CRect r = DPtoLP(rect);
    r.NormalizeRect();
    // A copy, so the loop does not depend on the document's list while elements are being
    // selected.
    const ObjectList elements = m_pDoc->m_objets;
    for (CDrawObj* e : elements) {
        int segmentHit = 0;
        if (!e->IsSelectable(this) || !e->IntersectsRect(r, this, &segmentHit))
            continue;
        if (SelectStep(e) && segmentHit)
            e->SelectChainNeighbour(this, 0);
    }
    InvalidateList(m_lstMarques);
}

void CZizarirView::Unselect(CDrawObj* element)
{
    if (element && IsSelected(element)) {
        element->InvalidateInView(this);
        m_lstSelection.removeAll(element);
    }
    // The marks are not reduced by one element but emptied, then walked again from each element
    // still selected, because one selected element can bring in others linked to it.
    m_lstMarques.clear();
    m_lstVisites.clear();
    const QList<CDrawObj*> selection = m_lstSelection;
    for (CDrawObj* e : selection)
        e->SelectWithLinked(this, nullptr);
}

void CZizarirView::ClearAttributeState()
{
    m_pTexteRubrique = nullptr;
    m_pRubrique = nullptr;
    m_drag = {};
}

void CZizarirView::PickAttribute(CDrawObj* element, CPoint logical)
{
    // A click that finds no attribute thus leaves none current. Attribute text, attribute and drag
    // state change together, as MoveSelectionStep expects a text whenever an attribute is set.
    ClearAttributeState();
    if (!element || !(element->GetType() & (DrawType::Relation | DrawType::Entite)))
        return;
    CDrawTexte* body = element->GetBodyText();
    if (!body)
        return;
    int own = 0;
    if (CUnParametre* item = body->ItemFromPoint(this, logical, own)) {
        m_pRubrique = item;
        m_pTexteRubrique = body;
        m_drag.armed = own != 0;
    }
}

void CZizarirView::InvalidateList(const QList<CDrawObj*>& list, CRect* bounds)
{
    bool first = true;
    // Stays 0, 0, 0, 0 when no listed element counts: hidden ones, sentinel rectangles and texts
    // whose owner gives them no handles are left out of the union, though all are still
    // invalidated.
    if (bounds)
        *bounds = CRect(0, 0, 0, 0);
    // The areas asked for below are the listed elements': their places alone go stale.
    ++m_nElementInvalidation;
    for (CDrawObj* e : list) {
        if (!e)
            continue;
        MarkBoundsStale(e);
        e->InvalidateInView(this);
        if (!bounds || !e->IsShownInView(this))
            continue;
        if ((e->GetType() & DrawType::Texte) && !(e->m_pProprietaire && e->m_pProprietaire->TextHasHandles()))
            continue;
        const CRect r = e->GetRect(this);
        if (!IsSentinel(r))
            Widen(*bounds, r, first);
    }
    --m_nElementInvalidation;
}

void CZizarirView::InvalidatePlaceLeft(CDrawObj* element)
{
    if (!element)
        return;
    // The bounds of the place left are not looked at again: the invalidation after the
    // move marks the element's bounds stale.
    ++m_nElementInvalidation;
    element->InvalidateInView(this);
    --m_nElementInvalidation;
}

void CZizarirView::MarkBoundsStale(CDrawObj* element)
{
    if (!m_bPaintBoundsValid)
        return;
    // A link's segments share the place of their whole chain.
    CDrawObj* node = ChainHead(element);
    for (int guard = 0; node && guard < kMaxChainLength; node = node->m_pSuivant, ++guard)
        m_staleBounds.insert(node);
    // Added even when the walk did not reach it, for instance when no head was found; in a set, a
    // second insertion costs nothing.
    m_staleBounds.insert(element);
}

bool CZizarirView::MoveSelectionStep(int direction, bool stepAttribute)
{
    if (!m_pDoc)
        return false;
    // One unit without the grid. With snapping, a grid of 10 gives 10, or 5 on the half grid; a
    // grid of 1 halved would be 0 and is raised to 1, so that a key press always moves something.
    int step = 1;
    if (m_pDoc->m_bMagnetisme) {
        step = std::max(m_pDoc->m_nGrille, 1);
        if (m_pDoc->m_bDemiGrille)
            step = std::max(step / 2, 1);
    }
    // A current attribute takes the keys before the selection does: they step to another attribute
    // or scroll its text by 6 units, and no element moves.
    if (m_pRubrique) {
        if (!m_pTexteRubrique)
            return false;
        CDrawTexte* text = m_pTexteRubrique;
        if (stepAttribute) {
            if (CUnParametre* next = text->GetAdjacentItem(this, direction))
                m_pRubrique = next;
            m_drag.armed = false;
        } else if (direction == Up) {
            text->nDefilement -= 6;
        } else if (direction == Down) {
            text->nDefilement += 6;
        }
        if (text->m_pProprietaire)
            text->m_pProprietaire->OnDisplayChanged(this);
        for (CDrawObj* e : m_pDoc->m_objets)
            e->ResetLayoutCache(false);
        m_pDoc->SetModifiedFlag();
        InvalidateList(m_lstMarques);
        return true;
    }
    bool first = true;
    CRect u;
    for (CDrawObj* e : m_lstSelection) {
        const CRect r = e->GetRect(this);
        if (!IsSentinel(r))
            Widen(u, r, first);
    }
    if (first)
        return false;
    CSize offset(0, 0);
    bool allowed = false;
    switch (direction) {
    // The whole selection moves or none of it, judged on the union of its rectangles. The limits
    // are strict: with the top at 5 and a step of 5, 5 - 5 > 0 is false and the move is refused.
    case Up: allowed = u.top - step > 0; offset.cy = -step; break;
    case Down: allowed = u.bottom + step < m_pDoc->m_nHauteur; offset.cy = step; break;
    case Left: allowed = u.left - step > 0; offset.cx = -step; break;
    case Right: allowed = u.right + step < m_pDoc->m_nLargeur; offset.cx = step; break;
    default: break;
    }
    if (!allowed)
        return false;
    // Invalidated twice, here for the places being left and after the move for the places taken;
    // without this first call the old drawing would remain.
    InvalidateList(m_lstMarques);
    const QList<CDrawObj*> selection = m_lstSelection;
    for (CDrawObj* e : selection)
        e->MoveBy(offset, this);
    // What the step can move is placed again; the rest keeps its place.
    for (CDrawObj* e : LayoutNeighbourhood(*m_pDoc, selection))
        e->ResetLayoutCache(false);
    m_pDoc->SetModifiedFlag();
    InvalidateList(m_lstMarques);
    return true;
}

void CZizarirView::OnUpdate(int hint, CDrawObj* element, const QList<CDrawObj*>* list)
{
    switch (hint) {
    case HintRedraw:
        m_bPaintBoundsValid = false;
        if (element) {
            element->ResetLayoutCache(true);
            element->InvalidateInView(this);
        } else {
            viewport()->update();
        }
        break;
    case HintSelect:
        if (element)
            SelectStep(element);
        InvalidateList(m_lstMarques);
        break;
    case HintInvalidateList:
        InvalidateList(list ? *list : m_lstMarques);
        break;
    case HintReselect: {
        // Gathered before the lists are emptied, because the source may be m_lstSelection itself,
        // and the emptying comes before SelectStep, which refuses an element still selected.
        QList<CDrawObj*> kept;
        for (CDrawObj* e : list ? *list : m_lstSelection)
            if (e && e->IsSelectable(this))
                kept.append(e);
        m_lstSelection.clear();
        m_lstMarques.clear();
        for (CDrawObj* e : kept)
            SelectStep(e);
        InvalidateList(list ? *list : m_lstSelection);
        break;
    }
    default: break;
    }
}

void CZizarirView::OnActivateView(bool activate)
{
    if (int(activate) == m_bActive)
        return;
    if (activate) {
        // Raised before the reselection, so that whatever runs during it finds the window active
        // already.
        m_bActive = 1;
        if (!m_lstSelection.isEmpty())
            OnUpdate(HintReselect);
    }
    m_bActive = activate ? 1 : 0;
    Q_EMIT notationChanged();
}

void CZizarirView::RecalcObjects()
{
    if (!m_pDoc)
        return;
    m_pDoc->MeasureAgain(m_pDoc->m_objets, this);
    m_bPaintBoundsValid = false;
    viewport()->update();
}

// ---- Notifications ------------------------------------------------------------------------

void CZizarirView::PostZoomDisplay()
{
    // Queued, so it runs once control is back in the event loop, after the current change is
    // complete. Qt drops the call if the view is destroyed first, and the document is tested when
    // it runs.
    QMetaObject::invokeMethod(
        this, [this] {
            if (m_pDoc)
                m_pDoc->UpdateZoomDisplay(this);
        },
        Qt::QueuedConnection);
}

void CZizarirView::InvalidateDeviceRect(const CRect& device)
{
    // A rectangle asked for outside InvalidateList and InvalidatePlaceLeft does not say which
    // element changed, so all stored bounds are given up. The field is a counter, so those calls
    // may nest.
    if (!m_nElementInvalidation)
        m_bPaintBoundsValid = false;
    CRect r = device;
    r.NormalizeRect();
    // What lies outside the window is not united with the rest: it would widen the area.
    const QRect shown = r.toQRect() & viewport()->rect();
    if (shown.isEmpty())
        return;
    // Grows to the bounding rectangle of all requests so far: two small areas in opposite corners
    // end up repainting everything between them.
    m_dirtySincePaint |= shown;
    viewport()->update(m_dirtySincePaint);
}

void CZizarirView::InvalidateAllElements()
{
    m_bPaintBoundsValid = false;
    viewport()->update();
}

void CZizarirView::InvalidateElements(const QList<CDrawObj*>& elements)
{
    // Unlike InvalidateAllElements, only the listed elements and their chains are measured again,
    // though the whole window is repainted.
    for (CDrawObj* e : elements)
        MarkBoundsStale(e);
    viewport()->update();
}

CPoint CZizarirView::LogicalCursorPos() const
{
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return DPtoLP(CPoint(p.x(), p.y()));
}

// ---- Events -------------------------------------------------------------------------------

void CZizarirView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CZizarirView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CZizarirView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const bool horizontalWheel = angle.y() == 0 && angle.x() != 0;
    const int delta = horizontalWheel ? angle.x() : angle.y();
    // Accepted even when nothing follows, so the wheel does not pass on to the parent widget.
    event->accept();
    if (delta == 0)
        return;
    const QPoint pointer = event->position().toPoint();
    if (horizontalWheel && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        WheelScroll(delta, false);
        return;
    }
    // Over the scrolled body of the current attribute's entity, the wheel scrolls the body.
    if (m_pDoc && m_pDoc->m_settings.HauteurTouteRubriqueEntite == 0 && m_pTexteRubrique && m_pRubrique &&
        m_pTexteRubrique->m_pProprietaire && (m_pTexteRubrique->m_pProprietaire->GetType() & DrawType::Entite)) {
        const CPoint p = DPtoLP(CPoint(pointer.x(), pointer.y()));
        if (m_pTexteRubrique->GetVisibleRect(this).PtInRect(p)) {
            // A negative delta gives Down, which raises the text's scroll offset by 6. The other
            // views are told afterwards because the offset lives in the shared text.
            MoveSelectionStep(delta < 1 ? Down : Up, false);
            m_pDoc->UpdateAllViews(this);
            return;
        }
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // The second argument chooses the axis: true scrolls vertically, and Shift makes it
        // horizontal.
        WheelScroll(delta, !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    // Three points for each event whatever the size of delta: from 100, a turn forward gives 103
    // and one back 97. The wheel has its own upper limit.
    const int zoom = std::clamp(m_zoomNum.cx + (delta > 0 ? 3 : -3), ZOOM_MIN, WHEEL_ZOOM_MAX);
    SetZoom(zoom, 4, 4, pointer, 0, 0, 0, 0, false);
}

void CZizarirView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    RouteMouse(MouseStep::Move, Qt::NoButton, CPoint(p.x(), p.y()), event->modifiers());
}

void CZizarirView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    RouteMouse(MouseStep::Press, event->button(), CPoint(p.x(), p.y()), event->modifiers());
}

void CZizarirView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    RouteMouse(MouseStep::Release, event->button(), CPoint(p.x(), p.y()), event->modifiers());
}

void CZizarirView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Qt sends a double click in place of the second press. Only the left button has a handler for
    // it; for the others it counts as a press, or the second of two quick right clicks would be
    // lost.
    RouteMouse(event->button() == Qt::LeftButton ? MouseStep::DoubleClick : MouseStep::Press, event->button(),
               CPoint(p.x(), p.y()), event->modifiers());
}

void CZizarirView::GesturePress(CPoint logical, Qt::KeyboardModifiers keys, Qt::MouseButton button)
{
    // Takes model units, converts them with the current scroll and zoom, and then follows the same
    // route as a real mouse event, including the tests for an active window and for the visible
    // area.
    RouteMouse(MouseStep::Press, button, LPtoDP(logical), keys);
}

void CZizarirView::GestureMove(CPoint logical, Qt::KeyboardModifiers keys)
{
    RouteMouse(MouseStep::Move, Qt::NoButton, LPtoDP(logical), keys);
}

void CZizarirView::GestureRelease(CPoint logical, Qt::KeyboardModifiers keys, Qt::MouseButton button)
{
    RouteMouse(MouseStep::Release, button, LPtoDP(logical), keys);
}

void CZizarirView::RouteMouse(MouseStep step, Qt::MouseButton button, CPoint client, Qt::KeyboardModifiers keys)
{
    CToolBase* tool = CurrentTool(this);
    // An inactive window ignores the mouse altogether, so the first click on it works only if it
    // has become active before this point.
    if (!m_pDoc || !m_bActive || !tool)
        return;
    // Only the active window reports where the pointer is.
    if (step == MouseStep::Move)
        Q_EMIT mouseMoved(DPtoLP(client));
    // Presses outside the sheet's area (on the scroll bars) start nothing; releases and
    // moves reach the tool wherever they are.
    const bool inside = viewport()->rect().contains(QPoint(client.x, client.y));
    switch (step) {
    case MouseStep::Press:
        if (!inside)
            return;
        if (button == Qt::LeftButton)
            tool->OnLButtonDown(this, keys, client);
        else if (button == Qt::RightButton)
            tool->OnRButtonDown(this, keys, client);
        break;
    case MouseStep::DoubleClick:
        if (inside)
            tool->OnLButtonDblClk(this, keys, client);
        break;
    case MouseStep::Release:
        if (button == Qt::LeftButton)
            tool->OnLButtonUp(this, keys, client);
        else if (button == Qt::RightButton)
            tool->OnRButtonUp(this, keys, client);
        break;
    // Returns instead of breaking, so toolStateChanged is not sent for every pixel of movement.
    case MouseStep::Move: tool->OnMouseMove(this, keys, client); return;
    }
    Q_EMIT toolStateChanged();
}

void CZizarirView::ShowToolTip(const QString& text, CPoint client)
{
    if (text.isEmpty()) {
        // Tips are shared by the whole application: one is hidden only if this window showed it.
        if (m_bToolTipActif)
            QToolTip::hideText();
        m_bToolTipActif = false;
        m_strToolTip.clear();
        return;
    }
    // The same text keeps its tip where it is, instead of following each move of the pointer.
    if (m_bToolTipActif && text == m_strToolTip)
        return;
    QToolTip::showText(viewport()->mapToGlobal(QPoint(client.x, client.y)), text, viewport());
    m_strToolTip = text;
    m_bToolTipActif = true;
}

void CZizarirView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // From here the document treats this window as its active view.
    if (m_pDoc)
        m_pDoc->SetActiveView(this);
}
