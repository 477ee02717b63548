// The diagram window's scroll area: the sheet's size in the window at the zoom, the zoom
// itself, and scrolling by the bars, the keys and the wheel.
#include "view/zizarir_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "model/zizarir_doc.h"
#include "platform/mul_div.h"
#include "model/chain_walk.h"
#include "view/bounds.h"

namespace {

// Lines per wheel notch, read once per run as the system gives it.
int WheelLines()
{
    static const int lines = QApplication::wheelScrollLines();
    return lines;
}

} // namespace

// ---- Scroll sizes and zoom ----------------------------------------------------------------

void CZizarirView::UpdateScrollSizes()
{
    // The extents are taken at scroll position zero, so the sizes below measure the whole sheet
    // and not the part in the window.
    const Extents e = ScreenExtents(CPoint());
    const int W = (m_pDoc ? m_pDoc->m_nLargeur : 10000) + 10;
    const int H = (m_pDoc ? m_pDoc->m_nHauteur : 10000) + 10;
    const CPoint total = Map(CPoint(W, H), e);
    m_totalDev = CSize(std::abs(total.x), std::abs(total.y));
    const QSize client = viewport()->size();
    // A window 810 pixels wide gives a page of 800 and a line of 80. A window without a size yet
    // takes a tenth of the sheet, and the floor of 1 below keeps every step moving.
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

// Measures the shown elements other than texts. The bounds are those of the selection only when at
// least two selected chains are found; with one or none they stay those of the whole drawing.
// Returns the number of selected chains, which is 0 if no selection was asked for.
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
        // Selection is tested on the chain's head, and the list of heads counts a link of several
        // segments once.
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

// Mode bits choose the position per axis: 1 the drawing's near edge, 2 its centre, 4 the anchor
// kept in place; a later bit overrides an earlier one. Constraint bits then correct it: 4 centres
// when zooming in, 2 brings the far edge into view, 1 the near edge. The Below set applies when
// the old zoom is smaller than the one that fits the drawing, the Above set otherwise.
void CZizarirView::SetZoom(int z, int modeX, int modeY, QPoint anchor, int cxBelow, int cxAbove, int cyBelow,
                           int cyAbove, bool selection)
{
    if (z == 0)
        return;
    const int old = m_zoomNum.cx;
    CPoint anchorModel;
    // The anchor must become a model point before m_zoomNum changes, while the window still shows
    // the old scale.
    if ((modeX & 4) || (modeY & 4))
        anchorModel = DPtoLP(CPoint(anchor.x(), anchor.y()));

    CRect B;
    GetDrawingBounds(B, selection);
    const CPoint N(std::max(B.left - 10, 0), std::max(B.top - 10, 0));
    const CPoint F(B.right, B.bottom);

    const int zoom = std::clamp(z, ZOOM_MIN, ZOOM_MAX);
    m_zoomNum = CSize(zoom, zoom);
    // The bars need their new ranges before a position is set, since a QScrollBar clips its value
    // to its range.
    UpdateScrollSizes();

    // Positions on the whole scrolled canvas at the new scale.
    const CPoint S = ScrollPosition();
    const Extents canvas = ScreenExtents(CPoint());
    const CPoint Nd = Map(N, canvas), Fd = Map(F, canvas), Ad = Map(anchorModel, canvas);

    const QSize client = viewport()->size();
    const CRect K(0, 0, client.width() - 10, client.height() - 10);
    const int cx = (K.left + K.right) / 2, cy = (K.top + K.bottom) / 2;
    // If the anchor's point lands at 900 on the new canvas and the pointer is at 300, scrolling to
    // 600 puts it back under the pointer.
    const CPoint keep(Ad.x - anchor.x(), Ad.y - anchor.y());
    const CPoint centre(std::max((Nd.x + Fd.x) / 2 - cx, 0), std::max((Nd.y + Fd.y) / 2 - cy, 0));

    CPoint pos = S;
    const auto choose = [&](int mode, int& p, int nearEdge, int centred, int kept) {
        if (mode & 1)
            p = nearEdge;
        if (mode & 2)
            p = centred;
        // A zoom already at its limit leaves the position alone, so rounding cannot make the sheet
        // creep.
        if ((mode & 4) && zoom != old)
            p = kept;
    };
    choose(modeX, pos.x, Nd.x, centre.x, keep.x);
    choose(modeY, pos.y, Nd.y, centre.y, keep.y);

    // The percentage at which the drawing fills the window: 800 pixels for 1600 units give 50. It
    // only selects the constraint set and never changes the zoom.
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
    // With the far edge at 1000, a window of 600 and a position of 300, the position becomes 400.
    if ((constraintX & 2) && Fd.x > pos.x + extentX)
        pos.x = Fd.x - extentX;
    if ((constraintY & 2) && Fd.y > pos.y + extentY)
        pos.y = Fd.y - extentY;
    // The near edge comes after the far one, so it wins when the drawing is larger than the
    // window.
    if (constraintX & 1)
        pos.x = std::min(pos.x, Nd.x);
    if (constraintY & 1)
        pos.y = std::min(pos.y, Nd.y);
    pos = CPoint(std::max(pos.x, 0), std::max(pos.y, 0));

    SetScrollBars(pos);
    viewport()->update();
    // The zoom is saved with the model, but changes none of its elements.
    if (m_pDoc)
        m_pDoc->SetModifiedMark(true);
    PostZoomDisplay();
}

// Keeps the model point at the window's centre, except when zooming in from below the fitting
// zoom, which centres the drawing instead.
void CZizarirView::ZoomAroundCentre(int zoom)
{
    const QPoint centre(viewport()->width() / 2, viewport()->height() / 2);
    SetZoom(zoom, 4, 4, centre, 4, 0, 4, 0, false);
}

// Fits two or more selected chains, or else the whole drawing; does nothing if the window or the
// bounds have no area.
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
    // The tighter axis decides: 1600 by 400 units in 800 by 600 pixels gives 50 from the width. At
    // 192 dpi that is then halved to 25.
    int zoom = double(w) / h > double(cw) / ch ? MulDiv(cw, 100, w) : MulDiv(ch, 100, h);
    zoom = std::min(int(zoom / (m_nDpi / 96.0)), WHEEL_ZOOM_MAX);
    // A search never zooms in: if the hits would fit at the present zoom, the window only scrolls
    // them into view.
    if (search && zoom >= Zoom())
        SetZoom(Zoom(), 0, 0, QPoint(), 3, 3, 3, 3, true);
    else
        SetZoom(zoom, 2, 2, QPoint(), 0, 0, 0, 0, true);
}

// ---- Scrolling ----------------------------------------------------------------------------

bool CZizarirView::WheelScroll(int delta, bool vertical)
{
    // Returns true only if the position really moved; a sheet that fits the window has nothing to
    // scroll.
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return false;
    const int lines = WheelLines();
    CSize d(0, 0);
    if (vertical) {
        // With 3 lines per notch and a line of 80 pixels, a delta of -120 moves 3 * 80 / 6 = 40
        // pixels down.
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

// Amount 1 is a line, 2 a page, and any other value the whole sheet, which reaches the edge from
// any position.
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

// Scrolls one step when the pointer is within 4 pixels of the window's edge or beyond it, and
// returns the distance moved in pixels.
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
    // A pointer 200 pixels or more outside halves the step: a page of 800 moves by 100 instead of
    // 200.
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
    // Paint leaves out the tool's feedback while this is set. The repaint must therefore run
    // before the flag is cleared; update alone would paint later, with the feedback.
    m_bDefilementAuto = 1;
    SetScrollBars(pos);
    viewport()->update();
    viewport()->repaint();
    m_bDefilementAuto = 0;
    // The position is read back because the bars may stop short of the step asked for.
    const CPoint now = ScrollPosition();
    return CSize(now.x - old.x, now.y - old.y);
}
