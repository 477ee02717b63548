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

#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "platform/mul_div.h"

namespace {

// Lines per wheel notch, read once per run as the system gives it.
int WheelLines()
{
    static const int lines = QApplication::wheelScrollLines();
    return lines;
}

// Widens `bounds` by `r`; the first rectangle sets it.
void Widen(CRect& bounds, const CRect& r, bool& first)
{
    if (first) {
        bounds = r;
        first = false;
        return;
    }
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
}

CDrawObj* ChainHead(CDrawObj* e)
{
    int guard = 0;
    while (e->m_pPrecedent && guard++ < 1000000)
        e = e->m_pPrecedent;
    return e;
}

} // namespace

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
    viewport()->setMouseTracking(true);
    // Every paint covers its whole area: no background erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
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
    EndGesture();
    ViewContext::ReleaseElements();
    m_paintBounds.clear();
    m_staleBounds.clear();
    m_bPaintBoundsValid = false;
}

void CZizarirView::ForgetElement(const CDrawObj* element)
{
    ViewContext::ForgetElement(element);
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
    const int zoom = std::clamp(int(m_zoomNum.cx), ZOOM_MIN, ZOOM_MAX);
    m_zoomNum = CSize(zoom, zoom);
    m_zoomDen = CSize(100, 100);
    m_ptDefilement = state.scroll;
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
    const int W = (m_pDoc ? m_pDoc->m_nLargeur : 10000) + 10;
    const int H = (m_pDoc ? m_pDoc->m_nHauteur : 10000) + 10;
    const int Wd = MulDiv(W, m_nDpi, 96);
    const int Hd = MulDiv(H, m_nDpi, 96);
    const int Ex = MulDiv(Wd, m_zoomNum.cx, m_zoomDen.cx > 0 ? m_zoomDen.cx : 100);
    const int Ey = MulDiv(Hd, m_zoomNum.cy, m_zoomDen.cy > 0 ? m_zoomDen.cy : 100);
    // One scale for both axes, taken from the longer side.
    if (W > H) {
        e.windowExt = CSize(W, W);
        e.viewportExt = CSize(std::max(Ex, 1), std::max(Ex, 1));
    } else {
        e.windowExt = CSize(H, H);
        e.viewportExt = CSize(std::max(Ey, 1), std::max(Ey, 1));
    }
    e.viewportOrg = CPoint(-scroll.x, -scroll.y);
    return e;
}

CPoint CZizarirView::Map(CPoint p, const Extents& e)
{
    return CPoint(MulDiv(p.x - e.windowOrg.x, e.viewportExt.cx, e.windowExt.cx) + e.viewportOrg.x,
                  MulDiv(p.y - e.windowOrg.y, e.viewportExt.cy, e.windowExt.cy) + e.viewportOrg.y);
}

CPoint CZizarirView::Unmap(CPoint p, const Extents& e)
{
    return CPoint(MulDiv(p.x - e.viewportOrg.x, e.windowExt.cx, e.viewportExt.cx) + e.windowOrg.x,
                  MulDiv(p.y - e.viewportOrg.y, e.windowExt.cy, e.viewportExt.cy) + e.windowOrg.y);
}

CPoint CZizarirView::LPtoDP(CPoint logical) const
{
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
    CRect r = LPtoDP(logical);
    r.NormalizeRect();
    return r;
}

QTransform CZizarirView::Mapping() const
{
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
    viewport()->update();
}

// ---- Scroll sizes and zoom ----------------------------------------------------------------

void CZizarirView::UpdateScrollSizes()
{
    const Extents e = ScreenExtents(CPoint());
    const int W = (m_pDoc ? m_pDoc->m_nLargeur : 10000) + 10;
    const int H = (m_pDoc ? m_pDoc->m_nHauteur : 10000) + 10;
    const CPoint total = Map(CPoint(W, H), e);
    m_totalDev = CSize(std::abs(total.x), std::abs(total.y));
    const QSize client = viewport()->size();
    m_pageDev = CSize(client.width() > 0 ? client.width() - 10 : m_totalDev.cx / 10,
                      client.height() > 0 ? client.height() - 10 : m_totalDev.cy / 10);
    m_pageDev = CSize(std::max(m_pageDev.cx, 1), std::max(m_pageDev.cy, 1));
    m_lineDev = CSize(std::max(m_pageDev.cx / 10, 1), std::max(m_pageDev.cy / 10, 1));
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(0, m_totalDev.cx - client.width()));
    v->setRange(0, std::max(0, m_totalDev.cy - client.height()));
    h->setPageStep(m_pageDev.cx);
    v->setPageStep(m_pageDev.cy);
    h->setSingleStep(m_lineDev.cx);
    v->setSingleStep(m_lineDev.cy);
}

int CZizarirView::GetDrawingBounds(CRect& bounds, bool selection)
{
    bounds = CRect(0, 0, 0, 0);
    CRect selected(0, 0, 0, 0);
    bool first = true, firstSelected = true;
    QList<CDrawObj*> heads;
    if (!m_pDoc)
        return 0;
    for (CDrawObj* e : m_pDoc->m_objets) {
        if (e->GetType() & DrawType::Texte)
            continue;
        if (!e->IsShownInView(this) || !e->IsInActiveView(this))
            continue;
        const CRect r = e->GetRect(this);
        if (IsSentinel(r))
            continue;
        Widen(bounds, r, first);
        if (!selection)
            continue;
        CDrawObj* head = ChainHead(e);
        if (IsSelected(head) && !heads.contains(head)) {
            heads.append(head);
            Widen(selected, r, firstSelected);
        }
    }
    const int count = int(heads.size());
    if (selection && count >= 2)
        bounds = selected;
    return count;
}

void CZizarirView::SetZoom(int z, int modeX, int modeY, QPoint anchor, int cxBelow, int cxAbove, int cyBelow,
                           int cyAbove, bool selection)
{
    if (z == 0)
        return;
    const int old = m_zoomNum.cx;
    CPoint anchorModel;
    if ((modeX & 4) || (modeY & 4))
        anchorModel = DPtoLP(CPoint(anchor.x(), anchor.y()));

    CRect B;
    GetDrawingBounds(B, selection);
    const CPoint N(std::max(B.left - 10, 0), std::max(B.top - 10, 0));
    const CPoint F(B.right, B.bottom);

    const int zoom = std::clamp(z, ZOOM_MIN, ZOOM_MAX);
    m_zoomNum = CSize(zoom, zoom);
    UpdateScrollSizes();

    // Positions on the whole scrolled canvas at the new scale.
    const CPoint S = ScrollPosition();
    const Extents canvas = ScreenExtents(CPoint());
    const CPoint Nd = Map(N, canvas), Fd = Map(F, canvas), Ad = Map(anchorModel, canvas);

    const QSize client = viewport()->size();
    const CRect K(0, 0, client.width() - 10, client.height() - 10);
    const int cx = (K.left + K.right) / 2, cy = (K.top + K.bottom) / 2;
    const CPoint keep(Ad.x - anchor.x(), Ad.y - anchor.y());
    const CPoint centre(std::max((Nd.x + Fd.x) / 2 - cx, 0), std::max((Nd.y + Fd.y) / 2 - cy, 0));

    CPoint pos = S;
    const auto choose = [&](int mode, int& p, int nearEdge, int centred, int kept) {
        if (mode & 1)
            p = nearEdge;
        if (mode & 2)
            p = centred;
        if ((mode & 4) && zoom != old)
            p = kept;
    };
    choose(modeX, pos.x, Nd.x, centre.x, keep.x);
    choose(modeY, pos.y, Nd.y, centre.y, keep.y);

    const int fitX = MulDiv(K.right, 100, B.right - N.x);
    const int fitY = MulDiv(K.bottom, 100, B.bottom - N.y);
    const int fit = std::min(fitX, fitY);
    const bool below = old < fit;
    const int constraintX = below ? cxBelow : cxAbove;
    const int constraintY = below ? cyBelow : cyAbove;

    if (zoom > old) {
        if (constraintX & 4)
            pos.x = centre.x;
        if (constraintY & 4)
            pos.y = centre.y;
    }
    const int extentX = K.right - K.left, extentY = K.bottom - K.top;
    if ((constraintX & 2) && Fd.x > pos.x + extentX)
        pos.x = Fd.x - extentX;
    if ((constraintY & 2) && Fd.y > pos.y + extentY)
        pos.y = Fd.y - extentY;
    if (constraintX & 1)
        pos.x = std::min(pos.x, Nd.x);
    if (constraintY & 1)
        pos.y = std::min(pos.y, Nd.y);
    pos = CPoint(std::max(pos.x, 0), std::max(pos.y, 0));

    SetScrollBars(pos);
    viewport()->update();
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
    PostZoomDisplay();
}

void CZizarirView::ZoomAroundCentre(int zoom)
{
    const QPoint centre(viewport()->width() / 2, viewport()->height() / 2);
    SetZoom(zoom, 4, 4, centre, 4, 0, 4, 0, false);
}

void CZizarirView::ZoomToFit(bool search)
{
    CRect b;
    GetDrawingBounds(b, true);
    const int cw = viewport()->width() - 10, ch = viewport()->height() - 10;
    if (cw <= 0 || ch <= 0 || b.right <= 0 || b.bottom <= 0)
        return;
    b.left = std::max(b.left - 10, 0);
    b.top = std::max(b.top - 10, 0);
    const int w = b.Width(), h = b.Height();
    if (w <= 0 || h <= 0)
        return;
    int zoom = double(w) / h > double(cw) / ch ? MulDiv(cw, 100, w) : MulDiv(ch, 100, h);
    zoom = std::min(int(zoom / (m_nDpi / 96.0)), WHEEL_ZOOM_MAX);
    if (search && zoom >= Zoom())
        SetZoom(Zoom(), 0, 0, QPoint(), 3, 3, 3, 3, true);
    else
        SetZoom(zoom, 2, 2, QPoint(), 0, 0, 0, 0, true);
}

// ---- Scrolling ----------------------------------------------------------------------------

bool CZizarirView::WheelScroll(int delta, bool vertical)
{
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return false;
    const int lines = WheelLines();
    CSize d(0, 0);
    if (vertical) {
        if (lines == -1)
            d.cy = delta > 0 ? -m_pageDev.cy / 6 : m_pageDev.cy / 6;
        else
            d.cy = std::min(MulDiv(-delta, lines, 120) * m_lineDev.cy / 6, m_pageDev.cy);
    } else {
        if (lines == -1)
            d.cx = delta > 0 ? -m_pageDev.cx / 6 : m_pageDev.cx / 6;
        else
            d.cx = std::min(MulDiv(delta, lines, 120) * m_lineDev.cx / 6, m_pageDev.cx);
    }
    const CPoint before = ScrollPosition();
    SetScrollBars(CPoint(before.x + d.cx, before.y + d.cy));
    if (ScrollPosition() == before)
        return false;
    viewport()->repaint();
    return true;
}

void CZizarirView::ScrollStep(int direction, int amount)
{
    const CSize step = amount == 1 ? m_lineDev : amount == 2 ? m_pageDev : m_totalDev;
    CPoint pos = ScrollPosition();
    if (direction == Up)
        pos.y -= step.cy;
    else if (direction == Down)
        pos.y += step.cy;
    else if (direction == Left)
        pos.x -= step.cx;
    else if (direction == Right)
        pos.x += step.cx;
    pos = CPoint(std::clamp(pos.x, 0, m_totalDev.cx), std::clamp(pos.y, 0, m_totalDev.cy));
    SetScrollBars(pos);
    viewport()->update();
}

CSize CZizarirView::AutoScroll(QPoint p)
{
    if (m_bCreationProgrammee)
        return CSize(0, 0);
    const CRect r(4, 4, viewport()->width() - 4, viewport()->height() - 4);
    const bool left = p.x() <= r.left, right = p.x() >= r.right;
    const bool up = p.y() <= r.top, down = p.y() >= r.bottom;
    if (!left && !right && !up && !down)
        return CSize(0, 0);
    const int overX = std::max(r.left - p.x(), p.x() - r.right);
    const int overY = std::max(r.top - p.y(), p.y() - r.bottom);
    const int stepX = overX < 200 ? m_pageDev.cx / 4 : m_pageDev.cx / 8;
    const int stepY = overY < 200 ? m_pageDev.cy / 4 : m_pageDev.cy / 8;
    const CPoint old = ScrollPosition();
    CPoint pos = old;
    if (left)
        pos.x -= stepX;
    if (right)
        pos.x += stepX;
    if (up)
        pos.y -= stepY;
    if (down)
        pos.y += stepY;
    pos = CPoint(std::clamp(pos.x, 0, m_totalDev.cx), std::clamp(pos.y, 0, m_totalDev.cy));
    m_bDefilementAuto = 1;
    SetScrollBars(pos);
    viewport()->update();
    viewport()->repaint();
    m_bDefilementAuto = 0;
    const CPoint now = ScrollPosition();
    return CSize(now.x - old.x, now.y - old.y);
}

// ---- Selection ----------------------------------------------------------------------------

bool CZizarirView::SelectStep(CDrawObj* e)
{
    if (!e || IsSelected(e) || !e->AcceptsLinkedSelection(this, nullptr, nullptr))
        return false;
    m_lstVisites.clear();
    m_lstMarques.removeAll(e);
    m_lstSelection.append(e);
    e->SelectWithLinked(this, e);
    return true;
}

void CZizarirView::Select(CDrawObj* element, bool add, bool withChainNeighbour, bool invalidate)
{
    if (!add) {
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
    CRect r = DPtoLP(rect);
    r.NormalizeRect();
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
    m_pTexteCible = nullptr;
    m_pRubriqueCible = nullptr;
    m_ptDecalage = CPoint();
    m_bGlisserArme = 0;
    m_bGlisserEnCours = 0;
    m_bCibleAccepte = 0;
    m_bCibleRefuse = 0;
}

void CZizarirView::PickAttribute(CDrawObj* element, CPoint logical)
{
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
        m_bGlisserArme = own;
    }
}

void CZizarirView::InvalidateList(const QList<CDrawObj*>& list, CRect* bounds)
{
    bool first = true;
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

void CZizarirView::InvalidateElement(CDrawObj* element)
{
    if (!element)
        return;
    ++m_nElementInvalidation;
    MarkBoundsStale(element);
    element->InvalidateInView(this);
    --m_nElementInvalidation;
}

void CZizarirView::MarkBoundsStale(CDrawObj* element)
{
    if (!m_bPaintBoundsValid)
        return;
    // A link's segments share the place of their whole chain.
    CDrawObj* node = ChainHead(element);
    for (int guard = 0; node && guard < 100000; node = node->m_pSuivant, ++guard)
        m_staleBounds.insert(node);
    m_staleBounds.insert(element);
}

bool CZizarirView::MoveSelectionStep(int direction, bool stepAttribute)
{
    if (!m_pDoc)
        return false;
    int step = 1;
    if (m_pDoc->m_bMagnetisme) {
        step = std::max(m_pDoc->m_nGrille, 1);
        if (m_pDoc->m_bDemiGrille)
            step = std::max(step / 2, 1);
    }
    if (m_pRubrique) {
        if (!m_pTexteRubrique)
            return false;
        CDrawTexte* text = m_pTexteRubrique;
        if (stepAttribute) {
            if (CUnParametre* next = text->GetAdjacentItem(this, direction))
                m_pRubrique = next;
            m_bGlisserArme = 0;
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
    case Up: allowed = u.top - step > 0; offset.cy = -step; break;
    case Down: allowed = u.bottom + step < m_pDoc->m_nHauteur; offset.cy = step; break;
    case Left: allowed = u.left - step > 0; offset.cx = -step; break;
    case Right: allowed = u.right + step < m_pDoc->m_nLargeur; offset.cx = step; break;
    default: break;
    }
    if (!allowed)
        return false;
    InvalidateList(m_lstMarques);
    const QList<CDrawObj*> selection = m_lstSelection;
    for (CDrawObj* e : selection)
        e->MoveBy(offset, this);
    for (CDrawObj* e : m_pDoc->m_objets)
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
        m_bActive = 1;
        if (!m_lstSelection.isEmpty())
            OnUpdate(HintReselect);
    }
    m_bActive = activate ? 1 : 0;
    Q_EMIT notationChanged();
}

CDrawObj* CZizarirView::ObjectAt(CPoint logical)
{
    if (!m_pDoc)
        return nullptr;
    for (auto it = m_pDoc->m_objets.crbegin(); it != m_pDoc->m_objets.crend(); ++it) {
        CDrawObj* e = *it;
        if (e->IsSelectable(this) && e->HitTest(logical, this, false) != 0)
            return e;
    }
    return nullptr;
}

void CZizarirView::RecalcObjects()
{
    if (!m_pDoc)
        return;
    for (CDrawObj* e : m_pDoc->m_objets)
        e->ResetLayoutCache(true);
    for (CDrawObj* e : m_pDoc->m_objets)
        e->OnDisplayChanged(this);
    m_bPaintBoundsValid = false;
    viewport()->update();
}

// ---- Notifications ------------------------------------------------------------------------

void CZizarirView::PostZoomDisplay()
{
    QMetaObject::invokeMethod(
        this, [this] {
            if (m_pDoc)
                m_pDoc->UpdateZoomDisplay(this);
        },
        Qt::QueuedConnection);
}

void CZizarirView::InvalidateDeviceRect(const CRect& device)
{
    if (!m_nElementInvalidation)
        m_bPaintBoundsValid = false;
    CRect r = device;
    r.NormalizeRect();
    viewport()->update(r.toQRect());
}

void CZizarirView::InvalidateAllElements()
{
    m_bPaintBoundsValid = false;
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
            MoveSelectionStep(delta < 1 ? Down : Up, false);
            m_pDoc->UpdateAllViews(this);
            return;
        }
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        WheelScroll(delta, !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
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
    RouteMouse(event->button() == Qt::LeftButton ? MouseStep::DoubleClick : MouseStep::Press, event->button(),
               CPoint(p.x(), p.y()), event->modifiers());
}

void CZizarirView::GesturePress(CPoint logical, Qt::KeyboardModifiers keys, Qt::MouseButton button)
{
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
    if (step == MouseStep::Move)
        Q_EMIT mouseMoved(DPtoLP(client));
    CToolBase* tool = CurrentTool(this);
    if (!m_pDoc || !m_bActive || !tool)
        return;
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
    case MouseStep::Move: tool->OnMouseMove(this, keys, client); return;
    }
    Q_EMIT toolStateChanged();
}

void CZizarirView::ShowToolTip(const QString& text, CPoint client)
{
    if (text.isEmpty()) {
        if (m_bToolTipActif)
            QToolTip::hideText();
        m_bToolTipActif = false;
        m_strToolTip.clear();
        return;
    }
    if (m_bToolTipActif && text == m_strToolTip)
        return;
    QToolTip::showText(viewport()->mapToGlobal(QPoint(client.x, client.y)), text, viewport());
    m_strToolTip = text;
    m_bToolTipActif = true;
}

void CZizarirView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_pDoc)
        m_pDoc->SetActiveView(this);
}
