#include "mcd/link_breaking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/geometry_helpers.h"
#include "model/draw_kinds.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_objet_libre.h"
#include "mcd/draw_arc_regle.h"
#include "shapes/draw_fleche.h"
#include "shapes/draw_trait.h"

namespace {

// Stored kinds of the links a user may break: every link class but the UML
// generalisation link, which the inheritance nodes rebuild on every change.
constexpr int kBreakableKinds = DrawKind::Arc | DrawKind::ArcHeritage | DrawKind::ArcContrainte | DrawKind::ArcCif
    | DrawKind::ArcRegle | DrawKind::ArcObjetLibre;

std::int32_t ClampToInt32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// Moves a free anchor point by `c` along y (vertical) or x, then onto the grid.
void MoveAnchor(CZizarirDoc& doc, CDrawArc* node, int c, bool vertical)
{
    CPoint& p = node->rattach.pt;
    if (vertical)
        p.y = ClampToInt32(std::int64_t(p.y) + c);
    else
        p.x = ClampToInt32(std::int64_t(p.x) + c);
    CRect r(p.x, p.y, p.x, p.y);
    doc.SnapToGrid(r);
    p = r.TopLeft();
}

// Whether a bend moves up or down, rather than sideways, to leave the line from `from`
// to `to`: for a line flatter than 1 / `threshold`, whichever way it runs (a bend moved
// along a steep line, or sideways along a flat one, would stay on the other link).
bool MovesVertically(CPoint from, CPoint to, double threshold)
{
    const double dx = std::abs(double(to.x) - from.x);
    const double dy = std::abs(double(to.y) - from.y);
    return dy <= 0.1 || dx / dy > threshold;
}

} // namespace

LinkSegmentHit FindLinkSegmentAt(CZizarirDoc& doc, ViewContext* view, const CPoint& point)
{
    LinkSegmentHit best;
    // Chains are acyclic; the bound keeps a damaged chain built in memory from hanging.
    const qsizetype limit = doc.m_objets.size() + 1;
    for (CDrawObj* e : doc.m_objets) {
        auto* head = dynamic_cast<CDrawArc*>(e);
        if (!head || head->m_pPrecedent || !head->m_pSuivant || !(head->m_nKind & kBreakableKinds))
            continue;
        if (!head->IsShownWithIllustrations(view))
            continue;
        qsizetype walked = 0;
        for (CDrawObj* a = head; a->m_pSuivant && walked < limit; a = a->m_pSuivant, ++walked) {
            auto* node = dynamic_cast<CDrawArc*>(a);
            if (!node)
                break;
            const CPoint from = a->GetLinkPoint(view);
            const CPoint to = a->m_pSuivant->GetLinkPoint(view);
            const SegmentDistance d = DistancePointSegment(point.x, point.y, from.x, from.y, to.x, to.y);
            if (d.distance < best.distance) {
                best.node = node;
                best.foot = d.foot;
                best.distance = d.distance;
            }
        }
    }
    return best;
}

CDrawArc* MakeLinkNode(CZizarirDoc* doc, int kind)
{
    switch (kind) {
    case DrawKind::Arc: return new CDrawArc(doc);
    case DrawKind::ArcObjetLibre: return new CDrawArcObjetLibre(doc);
    case DrawKind::ArcRegle: return new CDrawArcRegle(doc);
    case DrawKind::ArcContrainte: return new CDrawArcContrainte(doc);
    case DrawKind::ArcCif: return new CDrawArcCif(doc);
    case DrawKind::ArcHeritage: return new CDrawArcHeritage(doc);
    // Any other chain (a UML generalisation given as the segment) gets a plain node.
    default: return new CDrawArc(doc);
    }
}

CDrawArc* BreakLinkAtPoint(CZizarirDoc& doc, ViewContext* view, const CPoint& point, CDrawArc* segment)
{
    CDrawArc* a = segment;
    CPoint at = point;
    if (!a) {
        const LinkSegmentHit hit = FindLinkSegmentAt(doc, view, point);
        if (!hit.node || !(hit.distance < LINK_BREAK_TOLERANCE))
            return nullptr;
        a = hit.node;
        at = hit.foot;
    }
    CDrawObj* b = a->m_pSuivant;
    if (!b)
        return nullptr;
    CDrawArc* node = MakeLinkNode(&doc, a->m_nKind);
    doc.AddObject(node);
    node->rattach.nAncre = 0;
    // Every node of a chain is in the urbanisation views its chain is in: the new one as
    // the checks of the model would put it, already in the step that makes it.
    node->m_nMasqueVues = a->m_nMasqueVues;
    CRect snapped(at.x, at.y, at.x, at.y);
    doc.SnapToGrid(snapped);
    node->rattach.pt = snapped.TopLeft();

    // Only the links between a, the new node and b change: the ends' lists of linked
    // elements keep their order, which orders an association's legs.
    a->SetNext(node);
    b->SetPrevious(node);
    node->SetPrevious(a);
    node->SetNext(b);
    doc.RecalcObjects(view);
    return node;
}

LineSegmentHit FindLineSegmentAt(CZizarirDoc& doc, ViewContext* view, const CPoint& point)
{
    LineSegmentHit best;
    const qsizetype limit = doc.m_objets.size() + 1;
    for (CDrawObj* e : doc.m_objets) {
        auto* head = dynamic_cast<CDrawTrait*>(e);
        if (!head || head->m_pPrecedent || !head->m_pSuivant)
            continue;
        qsizetype walked = 0;
        for (CDrawObj* a = head; a->m_pSuivant && walked < limit; a = a->m_pSuivant, ++walked) {
            auto* vertex = dynamic_cast<CDrawTrait*>(a);
            if (!vertex)
                break;
            const CPoint from = a->GetLinkPoint(view);
            const CPoint to = a->m_pSuivant->GetLinkPoint(view);
            const SegmentDistance d = DistancePointSegment(point.x, point.y, from.x, from.y, to.x, to.y);
            if (d.distance < best.distance) {
                best.node = vertex;
                best.foot = d.foot;
                best.distance = d.distance;
            }
        }
    }
    return best;
}

CDrawTrait* BreakLineAtPoint(CZizarirDoc& doc, ViewContext* view, const CPoint& point)
{
    const LineSegmentHit hit = FindLineSegmentAt(doc, view, point);
    if (!hit.node || !(hit.distance < LINK_BREAK_TOLERANCE))
        return nullptr;
    CDrawTrait* a = hit.node;
    CDrawObj* b = a->m_pSuivant;
    CDrawTrait* vertex = a->m_nKind == DrawKind::Fleche ? new CDrawFleche(&doc) : new CDrawTrait(&doc);
    doc.AddObject(vertex);
    a->CopyLookTo(*vertex);
    vertex->rattach.nAncre = 0;
    CRect snapped(hit.foot.x, hit.foot.y, hit.foot.x, hit.foot.y);
    doc.SnapToGrid(snapped);
    vertex->rattach.pt = snapped.TopLeft();
    a->SetNext(vertex);
    b->SetPrevious(vertex);
    vertex->SetPrevious(a);
    vertex->SetNext(b);
    return vertex;
}

CDrawObj* BreakAtPoint(CZizarirDoc& doc, ViewContext* view, const CPoint& point, bool noLines, bool select,
                       CDrawArc* segment)
{
    CDrawObj* node = BreakLinkAtPoint(doc, view, point, segment);
    if (!node && !noLines)
        node = BreakLineAtPoint(doc, view, point);
    if (node && select && view) {
        view->ClearSelectionLists();
        view->m_lstSelection.append(node);
        view->InvalidateAllElements();
    }
    return node;
}

void SeparateParallelLink(CZizarirDoc& doc, ViewContext* view, CDrawArc* node, bool direction)
{
    const int c = (direction ? 3 : -3) * doc.GetGridStep();
    if (node->CountChain() > 2) {
        auto* next = dynamic_cast<CDrawArc*>(node->m_pSuivant);
        if (!next)
            return;
        MoveAnchor(doc, next, c, MovesVertically(node->GetLinkPoint(view), next->rattach.pt, 1.1));
        return;
    }
    const CPoint a = node->GetLinkPoint(view);
    const CPoint b = node->GetTail()->GetLinkPoint(view);
    const CPoint middle(std::int32_t((std::int64_t(a.x) + b.x) / 2), std::int32_t((std::int64_t(a.y) + b.y) / 2));
    CDrawArc* bend = BreakLinkAtPoint(doc, view, middle, node);
    if (!bend)
        return;
    MoveAnchor(doc, bend, c, MovesVertically(a, b, 1.0));
}
