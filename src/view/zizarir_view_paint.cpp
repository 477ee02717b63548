// Painting of the diagram window and printing of the drawing on one page.
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <climits>
#include <vector>

#include "model/draw_kinds.h"
#include "model/prefetched_elements.h"
#include "model/told_places.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "platform/mul_div.h"
#include "model/chain_walk.h"
#include "view/bounds.h"
#include "view/zizarir_view.h"
#include "view/drawing_extent.h"
#include "view/print_setup.h"

namespace {

// Room around an element's visible rectangle for its shadow and emphasis, and around a
// link for its end marks and labels, which lie outside its segments' boxes.
constexpr int kElementMargin = 24;
constexpr int kLinkMargin = 60;

} // namespace

void CZizarirView::paintEvent(QPaintEvent* event)
{
    m_dirtySincePaint = QRect();
    QPainter painter(viewport());
    Paint(painter, event->rect());
}

CRect CZizarirView::PaintBounds(CDrawObj* e)
{
    if (!e->m_pPrecedent && !e->m_pSuivant) {
        CRect r = e->GetVisibleRect(this);
        if (!IsSentinel(r))
            r.InflateRect(kElementMargin, kElementMargin);
        return r;
    }
    // The tail of a chain draws the whole link; a chain without any place draws nothing.
    CRect r(0, 0, 0, 0);
    bool first = true;
    CDrawObj* node = ChainHead(e);
    for (int guard = 0; node && guard < kMaxChainLength; node = node->m_pSuivant, ++guard) {
        const CRect n = node->GetVisibleRect(this);
        if (!IsSentinel(n))
            Widen(r, n, first);
    }
    if (first)
        return CRect(0, 0, 0, 0);
    r.InflateRect(kLinkMargin, kLinkMargin);
    return r;
}

void CZizarirView::Paint(QPainter& painter, const QRect& deviceClip)
{
    if (!m_pDoc)
        return;
    painter.setClipRect(deviceClip);
    DrawContext dc(&painter, m_nDpi, m_nDpi);
    PrepareDC(dc);
    DrawSheet(dc,
              CRect(deviceClip.left(), deviceClip.top(), deviceClip.left() + deviceClip.width(),
                    deviceClip.top() + deviceClip.height()),
              false);
    if (m_toolFeedback && !m_bDefilementAuto)
        m_toolFeedback(this, dc);
}

void CZizarirView::DrawSheet(DrawContext& dc, const CRect& device, bool printing)
{
    CRect clip = DPtoLP(device);
    clip.NormalizeRect();
    CRect background = clip;
    background.InflateRect(1, 1);
    dc.FillSolidRect(background, m_pDoc->m_crFondDocument);
    if (m_pDoc->m_bAfficherGrille)
        DrawGrid(dc, clip);
    DrawElements(dc, clip, printing);
}

void CZizarirView::DrawGrid(DrawContext& dc, const CRect& clip)
{
    // A picture at a higher resolution draws the grid with its step scaled.
    const double scale = m_pDoc->m_bEchelle ? m_pDoc->m_dZoom : 1.0;
    const int g = std::clamp(m_pDoc->m_nGrille, CZizarirDoc::GRILLE_MIN, ScaleSize(CZizarirDoc::GRILLE_MAX, scale));
    const COLORREF oldBk = dc.SetBkColor(m_pDoc->m_crFondDocument);
    const GdiBrush oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(NULL_BRUSH);
    // One unit drawn, g - 1 skipped from a multiple of g: a dot at every intersection.
    GdiPen pen(PS_GEOMETRIC | PS_USERSTYLE, 1, m_pDoc->m_crGrille);
    pen.userStyle = {1, g - 1};
    const GdiPen oldPen = dc.SelectPen(pen);
    const int x0 = std::max(clip.left - clip.left % g - g, 0);
    const int y0 = std::max(clip.top - clip.top % g - g, 0);
    for (int x = x0; x < clip.right; x += g) {
        dc.MoveTo(x, y0);
        dc.LineTo(x, clip.bottom);
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SetBkColor(oldBk);
}

void CZizarirView::DrawElements(DrawContext& dc, const CRect& clip, bool printing)
{
    const ObjectList elements = m_pDoc->m_objets;
    // Only the elements that meet the clip are asked to draw. They lie far apart in memory,
    // and each pass starts each one with a load from it: the passes go through a list of
    // them, which fetches ahead.
    ObjectList drawn = elements;
    if (!printing) {
        const auto measure = [this](CDrawObj* e) {
            CRect r = PaintBounds(e);
            // An element text without a place draws nothing; another element without a
            // rectangle of its own is drawn, as it may not say where it draws.
            if (IsSentinel(r) && !(e->GetType() & DrawType::Texte))
                r = CRect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
            return r;
        };
        const bool sameList = m_paintBoundsInsertions == m_pDoc->ElementsInserted()
            && m_paintBoundsList.size() == size_t(elements.size())
            && std::equal(elements.cbegin(), elements.cend(), m_paintBoundsList.cbegin());
        if (!m_bPaintBoundsValid || !sameList) {
            m_paintBounds.resize(size_t(elements.size()));
            for (qsizetype i = 0; i < elements.size(); ++i) {
                if (i + kPrefetchAhead < elements.size())
                    PrefetchElement(elements.at(i + kPrefetchAhead));
                m_paintBounds[size_t(i)] = measure(elements.at(i));
            }
            m_paintBoundsList.assign(elements.cbegin(), elements.cend());
            m_paintBoundsInsertions = m_pDoc->ElementsInserted();
            m_paintBoundsPlaces.clear();
            m_bPaintBoundsValid = true;
        } else {
            for (const qsizetype i : m_staleBoundPlaces)
                if (i < elements.size())
                    m_paintBounds[size_t(i)] = measure(elements.at(i));
            // An element of the model usually knows its place in the list; the others (a
            // place told for another list) are looked up in a table of the places, made
            // once and kept with the bounds, as a drag marks the same elements at every move.
            // Only the model's own elements are asked: a pointer marked may have gone since.
            bool unknownPlaces = false;
            if (m_paintBoundsPlaces.isEmpty()) {
                for (const CDrawObj* stale : std::as_const(m_staleBounds)) {
                    if (!m_pDoc->Contains(stale))
                        continue;
                    if (const qsizetype at = ToldPlace(elements, stale); at >= 0)
                        m_paintBounds[size_t(at)] = measure(elements.at(at));
                    else
                        unknownPlaces = true;
                }
            }
            if (unknownPlaces || !m_paintBoundsPlaces.isEmpty()) {
                if (m_paintBoundsPlaces.isEmpty()) {
                    m_paintBoundsPlaces.reserve(elements.size());
                    for (qsizetype i = 0; i < elements.size(); ++i)
                        m_paintBoundsPlaces.insert(elements.at(i), i);
                }
                for (const CDrawObj* stale : std::as_const(m_staleBounds))
                    if (const auto place = m_paintBoundsPlaces.constFind(stale); place != m_paintBoundsPlaces.cend())
                        m_paintBounds[size_t(*place)] = measure(elements.at(*place));
            }
        }
        m_staleBounds.clear();
        m_staleBoundPlaces.clear();
#ifndef NDEBUG
        // The bounds a deletion carried over are those the elements have.
        if (std::exchange(m_bBoundsCarriedOver, false))
            for (qsizetype i = 0; i < elements.size(); ++i)
                if (m_paintBounds[size_t(i)] != measure(elements.at(i)))
                    qFatal("An element kept bounds that a deletion changed (%s)", elements.at(i)->GetRuntimeClassName());
#endif
        drawn.clear();
        for (size_t i = 0; i < m_paintBounds.size(); ++i) {
            const CRect& r = m_paintBounds[i];
            if (r.left < clip.right && clip.left < r.right && r.top < clip.bottom && clip.top < r.bottom)
                drawn.append(elements.at(qsizetype(i)));
        }
    }
    m_nDessines = 0;
    for (CDrawObj* e : PrefetchedElements(drawn))
        e->Draw(this, dc, true);
    // The selected links are drawn thicker, over their shadows: the mark is set on their
    // segments for this paint only, so nothing else finds it.
    ObjectList emphasised;
    if (m_pDoc->m_settings.EpaississementSelection && !printing) {
        for (CDrawObj* s : m_lstSelection) {
            int guard = 0;
            for (CDrawObj* c = s; c && guard < 100000; c = c->m_pSuivant, ++guard)
                emphasised.append(c);
        }
    }
    const auto emphasise = [&emphasised](int on) {
        for (CDrawObj* c : std::as_const(emphasised))
            c->m_bEmphase = on;
    };
    emphasise(1);
    const auto unmark = qScopeGuard([&emphasise] { emphasise(0); });
    CDrawObj* last = m_pRubrique && m_drag.inProgress ? m_pTexteRubrique : nullptr;
    for (CDrawObj* e : PrefetchedElements(drawn)) {
        if (e == last)
            continue;
        e->Draw(this, dc, false);
        ++m_nDessines;
    }
    // The body holding the dragged attribute comes over everything else.
    if (last && elements.contains(last)) {
        last->Draw(this, dc, false);
        ++m_nDessines;
    }
    if (!printing)
        for (CDrawObj* s : m_lstSelection)
            s->DrawHandles(this, dc);
}

// ---- Printing -----------------------------------------------------------------------------

void CZizarirView::SetPanes(const QList<QWidget*>& panes)
{
    m_panes.clear();
    for (QWidget* w : panes)
        m_panes.append(QPointer<QWidget>(w));
}

void CZizarirView::BeginPrinting()
{
    m_panesVisible.clear();
    for (const QPointer<QWidget>& pane : m_panes)
        m_panesVisible.append(pane && !pane->isHidden());
    for (const QPointer<QWidget>& pane : m_panes)
        if (pane)
            pane->hide();
    m_zoomNumSauve = m_zoomNum;
    m_zoomDenSauve = m_zoomDen;
    const auto [left, top, right, bottom] = MeasureDrawing(m_pDoc->m_objets, this, false);
    m_rectImpression = CRect(std::max(left, 0), std::max(top, 0), right, bottom);
}

void CZizarirView::EndPrinting()
{
    m_bPrintMapping = false;
    m_zoomNum = m_zoomNumSauve;
    m_zoomDen = m_zoomDenSauve;
    for (qsizetype i = 0; i < m_panes.size() && i < m_panesVisible.size(); ++i)
        if (m_panes.at(i) && m_panesVisible.at(i))
            m_panes.at(i)->show();
    viewport()->update();
}

void CZizarirView::PrintTo(QPrinter* printer, bool preview)
{
    if (!m_pDoc || !printer)
        return;
    BeginPrinting();
    QPainter painter;
    if (painter.begin(printer)) {
        const QPaintDevice* device = painter.device();
        const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
        const int horz = device->width(), vert = device->height();
        // An empty drawing prints an empty page rather than nothing at all.
        const int W = std::max(m_rectImpression.Width(), 1), H = std::max(m_rectImpression.Height(), 1);
        const int Wd = std::max(MulDiv(W, dpiX, 96), 1), Hd = std::max(MulDiv(H, dpiY, 96), 1);
        const double sx = double(horz) / Wd, sy = double(vert) / Hd;
        if (sx > sy)
            m_zoomNum = CSize(std::max(int(Wd * sy), 1), vert);
        else
            m_zoomNum = CSize(horz, std::max(int(Hd * sx), 1));
        m_zoomDen = CSize(Wd, Hd);
        const int Ex = std::max(MulDiv(Wd, m_zoomNum.cx, m_zoomDen.cx), 1);
        const int Ey = std::max(MulDiv(Hd, m_zoomNum.cy, m_zoomDen.cy), 1);
        Extents e;
        if (W > H) {
            e.windowExt = CSize(W, W);
            e.viewportExt = CSize(Ex, Ex);
        } else {
            e.windowExt = CSize(H, H);
            e.viewportExt = CSize(Ey, Ey);
        }
        e.windowOrg = m_rectImpression.TopLeft();
        m_printExtents = e;
        m_bPrintMapping = true;
        {
            DrawContext dc(&painter, dpiX, dpiY);
            // Paper only: the preview draws as the screen does.
            dc.SetPrinting(!preview);
            ApplyExtents(dc, e);
            CRect clip = dc.GetClipBox();
            clip.NormalizeRect();
            CRect background = clip;
            background.InflateRect(1, 1);
            dc.FillSolidRect(background, m_pDoc->m_crFondDocument);
            DrawElements(dc, clip, true);
        }
        painter.end();
    }
    EndPrinting();
}

// Every print starts from the printer and page set-up the last dialog left.
void CZizarirView::OnFilePrint()
{
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(&printer, false);
}

void CZizarirView::OnFilePrintPreview()
{
    QPrintPreviewDialog dialog(&SharedPrinter(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(p, true); });
    dialog.exec();
}

bool CZizarirView::PrintDirect(const QString& printerName)
{
    QPrinter& shared = SharedPrinter();
    if (printerName.isEmpty()) {
        // The printer (or file) chosen last, which is the system's default at first.
        const bool toFile = shared.outputFormat() == QPrinter::PdfFormat;
        if (toFile ? shared.outputFileName().isEmpty() : shared.printerName().isEmpty())
            return false;
        PrintTo(&shared, false);
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageLayout(shared.pageLayout());
    PrintTo(&printer, false);
    return true;
}
