/*
 * Holds the geometry that box-shaped elements share: margins, text sizes, metrics, handles,
 * minimum sizes, hit tests and the reset of cached layouts. Handles are numbered 1 to 8 clockwise
 * from the bottom right corner, and the functions that place, move or describe a handle must agree
 * on that numbering. MovableEdgesOf tells which sides a handle drags, and EnsureWidth and
 * EnsureHeight use its answer to push the dragged side out. Apart from one set of default metrics,
 * the functions keep no state and work on what the caller passes.
 */
#include "model/element_geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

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

// Returns a reference into the document, valid as long as the document lives, or one to defaults
// shared by all callers without a document.
const DrawingMetrics& DocumentMetrics(const CZizarirDoc* doc)
{
    static const DrawingMetrics defaults;
    return doc ? doc->m_metriques : defaults;
}

int MetricEntry(const CZizarirDoc* doc, int entry) { return DocumentMetrics(doc).Entry(entry); }

int ExportScaled(const CZizarirDoc* doc, int size)
{
    return doc && doc->m_bEchelle ? ScaleSize(size, doc->m_dZoom) : size;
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
    // Edges are ordered first so that the widening below adds to a thin box; an empty rectangle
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

MovableEdges MovableEdgesOf(int handle)
{
    MovableEdges m;
    m.left = handle == 3 || handle == 4 || handle == 5;
    m.top = handle == 5 || handle == 6 || handle == 7;
    // Handle 1 and any number outside 1 to 8 drag the bottom right corner, as the default cases of
    // the handle functions do.
    const bool other = handle < 2 || handle > 8;
    m.right = handle == 7 || handle == 8 || other;
    m.bottom = handle == 2 || handle == 3 || other;
    return m;
}

void DrawThinPenElement(CDrawObj& element, ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!element.IsVisible(view) || !element.m_pDoc)
        return;
    if (shadow && view && view->m_bUML)
        return;
    if (!IsRectVisible(dc, element.GetRect(view)))
        return;
    element.CDrawObj::Draw(view, dc, shadow);
    // Set between the two calls, so DrawObject sees a pen of width 1 whatever the base Draw left
    // there.
    element.m_logpen.lopnWidth = {1, 1};
    element.DrawObject(view, dc, shadow);
}

CPoint BoxHandle(const CRect& b, int handle)
{
    const int cx = (b.left + b.right) / 2;
    const int cy = (b.top + b.bottom) / 2;
    switch (handle) {
    case 2: return CPoint(cx, b.bottom);
    case 3: return CPoint(b.left, b.bottom);
    case 4: return CPoint(b.left, cy);
    case 5: return CPoint(b.left, b.top);
    case 6: return CPoint(cx, b.top);
    case 7: return CPoint(b.right, b.top);
    case 8: return CPoint(b.right, cy);
    default: return CPoint(b.right, b.bottom);
    }
}

QString BoxHandleCursor(int handle)
{
    switch (handle) {
    case 2:
    case 6: return QStringLiteral("IDC_SIZENS");
    case 3:
    case 7: return QStringLiteral("IDC_SIZENESW");
    case 4:
    case 8: return QStringLiteral("IDC_SIZEWE");
    default: return QStringLiteral("IDC_SIZENWSE");
    }
}

// A negative needed means no minimum. The opposite side stays put: from 10 to 50 with 60 needed,
// dragging the left side moves it to -10. If neither side may move, the box stays narrow.
void EnsureWidth(CRect& r, int needed, const MovableEdges& edges)
{
    if (needed < 0 || r.Width() >= needed)
        return;
    if (edges.left)
        r.left = r.right - needed;
    else if (edges.right)
        r.right = r.left + needed;
}

void EnsureHeight(CRect& r, int needed, const MovableEdges& edges)
{
    if (needed < 0 || r.Height() >= needed)
        return;
    if (edges.top)
        r.top = r.bottom - needed;
    else if (edges.bottom)
        r.bottom = r.top + needed;
}

CRect Normalised(CRect r)
{
    r.NormalizeRect();
    return r;
}

void MoveBoxHandle(CRect& r, int handle, CPoint p)
{
    switch (handle) {
    case 2: r.bottom = p.y; break;
    case 3: r.left = p.x; r.bottom = p.y; break;
    case 4: r.left = p.x; break;
    case 5: r.left = p.x; r.top = p.y; break;
    case 6: r.top = p.y; break;
    case 7: r.right = p.x; r.top = p.y; break;
    case 8: r.right = p.x; break;
    default: r.right = p.x; r.bottom = p.y; break;
    }
}

bool BoxIntersects(const CRect& box, const CRect& query)
{
    CRect r = Normalised(box);
    // Only the box is thickened, so a line can be hit; an empty query rectangle still meets
    // nothing.
    if (r.Width() == 0)
        r.right = r.left + 1;
    if (r.Height() == 0)
        r.bottom = r.top + 1;
    CRect overlap;
    return overlap.IntersectRect(r, Normalised(query));
}

// The result is the squared distance, 0 inside the box, so compare it with a squared tolerance.
// From a box of 0 to 100 both ways, the point (103, 104) gives 9 + 16 = 25.
int BoxDistance(const CRect& box, CPoint point)
{
    const CRect r = Normalised(box);
    const std::int64_t dx = std::int64_t(std::clamp(point.x, r.left, r.right)) - point.x;
    const std::int64_t dy = std::int64_t(std::clamp(point.y, r.top, r.bottom)) - point.y;
    // The squares are formed in 64 bits and capped, so a far point gives the largest int and does
    // not overflow.
    return int(std::min<std::int64_t>(dx * dx + dy * dy, std::numeric_limits<int>::max()));
}

void ResetBoxLayout(CDrawObj& element)
{
    // The texts hang on the element's anchors, so their placement is dropped with its own; false
    // keeps their measured sizes.
    element.ResetLayoutCache(false);
    for (CDrawTexte* text : {element.m_pTitre, element.m_pCorps, element.m_pCommentaire})
        if (text)
            text->ResetLayoutCache(false);
}

// An empty name is returned in UML and MLD. Without a view the box cursor applies.
QString McdBoxHandleCursor(const ViewContext* view, int handle)
{
    if (view && (view->m_bUML || view->m_bMLD))
        return QString();
    return BoxHandleCursor(handle);
}
