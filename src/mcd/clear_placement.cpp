/*
 * Finds room for a box the program places by trying offsets, nearest first, until one keeps clear
 * of the shown shapes. MoveToClearPlace measures the element with its texts, ClearPlacementOffset
 * gathers the obstacles once and tests each candidate against them, and the element is then moved
 * and its layout dropped. A zero offset means either that the box can stay or that no place was
 * found.
 */
#include "mcd/clear_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"

namespace {

// How far the search goes, in steps, before giving up.
constexpr int kMaxSteps = 60;

bool Unites(CRect& into, const CRect& r, bool& any)
{
    if (IsSentinel(r) || r.IsRectEmpty())
        return false;
    // The first accepted rectangle replaces `into`, so the sentinel coordinates ShownBounds starts
    // from never enter the union.
    if (!any) {
        into = r;
        any = true;
        return true;
    }
    into.UnionRect(into, r);
    return true;
}

bool IsIgnored(CDrawObj* e, const QList<CDrawObj*>& ignored)
{
    if (ignored.contains(e))
        return true;
    // A text goes with its owner, and a node of a link with its chain's ends.
    return e->m_pProprietaire && (e->m_nKind & DrawKind::Texte) && ignored.contains(e->m_pProprietaire);
}

} // namespace

CRect ShownBounds(CDrawObj* element, ViewContext* view)
{
    CRect bounds = EmptySentinelRect();
    bool any = false;
    if (!element)
        return bounds;
    Unites(bounds, element->GetRect(view), any);
    for (CDrawTexte* text : {element->m_pTitre, element->m_pCorps, element->m_pCommentaire})
        if (text && text->IsVisible(view) && text->IsShownInView(view))
            Unites(bounds, text->GetRect(view), any);
    return bounds;
}

namespace {

// The rectangles of what the window shows that a placed box must keep clear of.
QList<CRect> Obstacles(CZizarirDoc& doc, ViewContext* view, const QList<CDrawObj*>& ignored)
{
    QList<CRect> obstacles;
    constexpr int crossable = DrawKind::MaskLinks | DrawKind::Trait | DrawKind::Fleche;
    for (CDrawObj* e : doc.m_objets) {
        if ((e->m_nKind & crossable) || IsIgnored(e, ignored) || !e->IsVisible(view) || !e->IsShownInView(view))
            continue;
        CRect r = e->GetRect(view);
        if (IsSentinel(r))
            continue;
        r.NormalizeRect();
        if (!r.IsRectEmpty())
            obstacles.append(r);
    }
    return obstacles;
}

bool MeetsAny(const QList<CRect>& obstacles, CRect box, int margin)
{
    box.NormalizeRect();
    // Growing the box rather than each obstacle gives the same gap with one change. With a margin
    // of 40, a box ending at x = 100 reaches 140 and meets a shape starting at 139.
    box.InflateRect(margin, margin);
    CRect overlap;
    for (const CRect& r : obstacles)
        if (overlap.IntersectRect(box, r))
            return true;
    return false;
}

// Offsets of up to kMaxSteps steps on each axis, nearest first.
const std::vector<std::pair<int, int>>& SearchOrder()
{
    // Built on first use and kept, since it holds 121 x 121 - 1 = 14640 pairs.
    static const std::vector<std::pair<int, int>> order = [] {
        std::vector<std::pair<int, int>> offsets;
        for (int y = -kMaxSteps; y <= kMaxSteps; ++y)
            for (int x = -kMaxSteps; x <= kMaxSteps; ++x)
                if (x != 0 || y != 0)
                    offsets.emplace_back(x, y);
        // The squared distance orders as the distance does, without roots. The stable sort keeps
        // the scan order among equals: at one step, up comes first, then left, right and down.
        std::stable_sort(offsets.begin(), offsets.end(), [](const auto& a, const auto& b) {
            return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
        });
        return offsets;
    }();
    return order;
}

} // namespace

CSize ClearPlacementOffset(CZizarirDoc& doc, ViewContext* view, const CRect& box, int step,
                           const QList<CDrawObj*>& ignored, int margin, const CRect& area)
{
    // A step of zero would try the same spot over and over, and an unset box has no place to
    // measure from.
    if (IsSentinel(box) || step <= 0)
        return CSize();
    const QList<CRect> obstacles = Obstacles(doc, view, ignored);
    CRect start = box;
    start.NormalizeRect();
    const auto clear = [&](CSize offset) {
        CRect moved = start;
        moved.OffsetRect(offset);
        if (!IsSentinel(area)) {
            const CPoint c = moved.CenterPoint();
            if (c.x < area.left || c.x > area.right || c.y < area.top || c.y > area.bottom)
                return false;
        }
        return moved.left >= 0 && moved.top >= 0 && !MeetsAny(obstacles, moved, margin);
    };
    if (clear(CSize()))
        return CSize();
    for (const auto& [x, y] : SearchOrder())
        if (const CSize offset(x * step, y * step); clear(offset))
            return offset;
    return CSize();
}

bool MoveToClearPlace(CZizarirDoc& doc, ViewContext* view, CDrawObj* element, const QList<CDrawObj*>& ignored,
                      int margin, const CRect& area)
{
    if (!element)
        return false;
    QList<CDrawObj*> skipped = ignored;
    // The element still stands at its old place and would otherwise block itself; IsIgnored
    // extends this to its texts.
    skipped.append(element);
    // With the magnet on, whole grid steps keep an element that was on the grid on it. The floor
    // of 1 matters because ClearPlacementOffset refuses a step of 0.
    const int step = doc.m_bMagnetisme ? std::max(doc.GetGridStep(), 1) : 10;
    const CSize offset = ClearPlacementOffset(doc, view, ShownBounds(element, view), step, skipped, margin, area);
    if (offset == CSize())
        return false;
    element->MoveBy(offset, view);
    element->ResetLayoutCache(false);
    for (CDrawTexte* text : {element->m_pTitre, element->m_pCorps, element->m_pCommentaire})
        if (text)
            text->ResetLayoutCache(false);
    return true;
}
