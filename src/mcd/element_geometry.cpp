/*
 * Answers what a view asks for (presentation, shown types) and does the small rectangle, text,
 * grid and visibility sums of drawing. A null view, text or document gets a default answer instead
 * of a failure. Metrics are the same for every document.
 */
#include "mcd/element_geometry.h"

#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

int PresentationOfView(const ViewContext* view)
{
    if (!view)
        return PRESENTATION_MCD;
    // UML is tested first, so it wins when both flags are set.
    if (view->m_bUML)
        return PRESENTATION_UML;
    return view->m_bMLD ? PRESENTATION_MLD : PRESENTATION_MCD;
}

bool TypesShownIn(const ViewContext* view) { return view && view->m_bAfficherType; }

CRect GrowRect(CRect r, const TextMargins& margins)
{
    r.InflateRect(margins.left, margins.top, margins.right, margins.bottom);
    return r;
}

CSize MeasuredTextSize(CDrawTexte* text, ViewContext* view, int presentation, bool types)
{
    return text ? text->GetTextSize(view, presentation, types) : CSize();
}

const DrawingMetrics& DocumentMetrics(const CZizarirDoc*)
{
    // Built once at the first call; the reference handed out stays valid afterwards.
    static const DrawingMetrics defaults;
    return defaults;
}

int MetricEntry(const CZizarirDoc* doc, int entry) { return DocumentMetrics(doc).Entry(entry); }

int ExportScaled(const CZizarirDoc*, int size)
{
    // The document keeps no export scale of its own: sizes stay as at 100 %.
    return size;
}

CPoint SnapPointToGrid(const CZizarirDoc* doc, CPoint p)
{
    if (!doc)
        return p;
    // One rule for points and rectangles: the document's.
    CRect r(p.x, p.y, p.x, p.y);
    doc->SnapToGrid(r);
    return r.TopLeft();
}

bool IsRectVisible(const DrawContext& dc, const CRect& r)
{
    CRect box = r;
    // Ordered edges come first; then a vertical line at x = 5 is widened to 5..6, as an empty box
    // would intersect nothing.
    box.NormalizeRect();
    // A line-thin box still has something to show.
    if (box.right == box.left)
        ++box.right;
    if (box.bottom == box.top)
        ++box.bottom;
    CRect clip = dc.GetClipBox();
    CRect overlap;
    return overlap.IntersectRect(box, clip);
}
