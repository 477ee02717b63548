// The layout of a generated model: the walked tables on a grid, spread apart, the others
// around them, snapped, aligned and kept in sight.
#include "retro/generation_mcd.h"

#include <QSet>

#include <algorithm>

#include "mcd/draw_cercle.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd_steps.h"

namespace mcd_generation {

namespace {

constexpr int kCell = 300;

CRect BoundsOf(CDrawObj* e, ViewContext* view)
{
    CRect r = e->GetBoundsRect(view);
    r.NormalizeRect();
    return r;
}

// Moves a generated entity, association or CIF, its texts laid out again.
void MoveElement(CDrawObj* e, CSize offset, ViewContext* view)
{
    if (offset == CSize())
        return;
    if (auto* entity = dynamic_cast<CDrawEntite*>(e)) {
        entity->m_rcEntite.OffsetRect(offset.cx, offset.cy);
    } else if (auto* relation = dynamic_cast<CDrawRelation*>(e)) {
        relation->ptCentre.Offset(offset.cx, offset.cy);
    } else if (auto* circle = dynamic_cast<CDrawCercle*>(e)) {
        circle->ptCentre.Offset(offset.cx, offset.cy);
        circle->rcLibelle.OffsetRect(offset.cx, offset.cy);
    } else {
        return;
    }
    RedoTextLayout(e, view);
}

} // namespace

CRect Generation::CellRect(int column, int row) const
{
    const CPoint topLeft(column * kCell + 40, row * kCell + 20);
    return CRect(topLeft.x, topLeft.y, topLeft.x + m_doc.m_settings.LargeurMiniEntite,
                 topLeft.y + m_doc.m_settings.HauteurMiniEntite);
}

// Step 7, pass 1: the walked tables on the serpentine grid.
void Generation::PlaceWalked()
{
    int column = 0, row = 0;
    bool right = true;
    for (CInstructionLDD* t : m_tables) {
        if (!t->bPlace)
            continue;
        t->nColonne = column;
        t->nLigne = row;
        m_rows = std::max(m_rows, row);
        const CRect r = CellRect(column, row);
        if (t->bEntite)
            t->pObjet = m_b.CreateEntite(r, t->strTable);
        else
            t->pObjet = m_b.CreateRelation(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), t->strTable);
        FillAttributes(*t);
        if (right) {
            if (column + 1 >= m_width) {
                ++row;
                right = false;
            } else {
                ++column;
            }
        } else {
            if (column - 1 < 0) {
                ++row;
                right = true;
            } else {
                --column;
            }
        }
        Advance();
    }
}

// The grid's cells are 300 units apart, wider or higher where the elements of a column
// or a row need it to leave room for an association between two neighbours, and the
// grid starts to the right of the block of untreated statements. Each element is
// centred in its cell's column and row.
void Generation::Spread()
{
    constexpr int kGapX = 160;
    constexpr int kGapY = 140;
    std::vector<int> widths(std::size_t(std::max(m_width, 1)), 0);
    std::vector<int> heights(std::size_t(m_rows + 1), 0);
    for (CInstructionLDD* t : m_tables) {
        if (!t->bPlace || !t->pObjet)
            continue;
        const CRect r = BoundsOf(t->pObjet, m_view);
        int& w = widths[std::size_t(t->nColonne)];
        int& h = heights[std::size_t(t->nLigne)];
        w = std::max(w, r.Width());
        h = std::max(h, r.Height());
    }
    int left = 40;
    if (m_block)
        left = std::max(left, BoundsOf(m_block, m_view).right + 40);
    std::vector<int> xs(widths.size()), ys(heights.size());
    for (std::size_t c = 0; c < widths.size(); ++c)
        xs[c] = (c == 0 ? left : xs[c - 1] + std::max(kCell, widths[c - 1] + kGapX));
    for (std::size_t r = 0; r < heights.size(); ++r)
        ys[r] = (r == 0 ? 20 : ys[r - 1] + std::max(kCell, heights[r - 1] + kGapY));
    for (CInstructionLDD* t : m_tables) {
        if (!t->bPlace || !t->pObjet)
            continue;
        const CRect r = BoundsOf(t->pObjet, m_view);
        // Where the element's bounds stand in its cell: left and top, or centred in a
        // column or row that a larger element widens.
        const int x = xs[std::size_t(t->nColonne)] + (widths[std::size_t(t->nColonne)] - r.Width()) / 2;
        const int y = ys[std::size_t(t->nLigne)] + (heights[std::size_t(t->nLigne)] - r.Height()) / 2;
        MoveElement(t->pObjet, CSize(x - r.left, y - r.top), m_view);
    }
}

// Keeps a new association or CIF clear of the elements laid out so far: when its
// bounds (with a margin) meet one of them, it moves to the nearest free place around,
// looked for on square rings of growing size, never left of or above the drawing's
// corner. It then counts among the elements laid out.
void Generation::Clear(CDrawObj* e)
{
    if (!e)
        return;
    constexpr int kMargin = 10;
    constexpr int kStep = 20;
    constexpr int kRings = 40;
    CRect r = BoundsOf(e, m_view);
    auto freeAt = [&](CSize d) {
        CRect probe = r;
        probe.OffsetRect(d.cx, d.cy);
        if (probe.left < 5 || probe.top < 5)
            return false;
        probe.InflateRect(kMargin, kMargin);
        return !m_occupied.Intersects(probe);
    };
    if (!freeAt(CSize())) {
        bool found = false;
        for (int ring = 1; ring <= kRings && !found; ++ring) {
            std::vector<CSize> ringPoints;
            for (int i = -ring; i <= ring; ++i)
                for (int j = -ring; j <= ring; ++j)
                    if (std::max(std::abs(i), std::abs(j)) == ring)
                        ringPoints.emplace_back(i * kStep, j * kStep);
            std::stable_sort(ringPoints.begin(), ringPoints.end(), [](CSize a, CSize b) {
                return a.cx * a.cx + a.cy * a.cy < b.cx * b.cx + b.cy * b.cy;
            });
            for (CSize d : ringPoints) {
                if (freeAt(d)) {
                    MoveElement(e, d, m_view);
                    r = BoundsOf(e, m_view);
                    found = true;
                    break;
                }
            }
        }
    }
    m_occupied.Add(r);
}

// Before the links: what the grid holds, then the associations placed between their
// tables kept clear of it.
void Generation::ClearOthers()
{
    if (m_block)
        m_occupied.Add(BoundsOf(m_block, m_view));
    for (CInstructionLDD* t : m_tables)
        if (t->bPlace && t->pObjet)
            m_occupied.Add(BoundsOf(t->pObjet, m_view));
    for (CInstructionLDD* t : m_tables)
        if (!t->bPlace && t->pObjet)
            Clear(t->pObjet);
}

// Step 7, pass 2: the associations the walk did not reach, between their tables.
void Generation::PlaceOthers()
{
    for (CInstructionLDD* t : m_tables) {
        if (t->bPlace)
            continue;
        QString a, b;
        for (const auto& e : t->lstElements)
            for (const auto& f : e->lstContraintes) {
                if (f->strTableRef.isEmpty())
                    continue;
                if (a.isNull())
                    a = f->strTableRef;
                else
                    b = f->strTableRef;
            }
        CPoint pa(20, 20), pb(20, 20);
        for (CInstructionLDD* other : m_tables) {
            if (other == t || !other->pObjet)
                continue;
            if (other->strTable == a)
                pa = ElementCentre(other->pObjet);
            else if (!b.isNull() && other->strTable == b)
                pb = ElementCentre(other->pObjet);
        }
        t->pObjet = m_b.CreateRelation(CPoint((pa.x + pb.x) / 2, (pa.y + pb.y) / 2), t->strTable);
        FillAttributes(*t);
        Advance();
    }
}

// Step 8.
void Generation::SnapToGrid()
{
    if (!m_doc.m_bMagnetisme)
        return;
    const int step = std::max(1, m_doc.GetGridStep());
    auto snap = [step](int v) {
        const int r = ((v % step) + step) % step;
        return r <= step / 2 ? v - r : v - r + step;
    };
    for (CInstructionLDD* t : m_tables) {
        if (auto* entity = dynamic_cast<CDrawEntite*>(t->pObjet)) {
            CRect& r = entity->m_rcEntite;
            r = CRect(snap(r.left), snap(r.top), snap(r.right), snap(r.bottom));
            RedoTextLayout(entity, m_view);
            // Rounding down may have made the box smaller than its minimum size, which
            // it has just grown back to: its far edges then go up to the next line.
            auto up = [step](int v) { return v + (step - ((v % step) + step) % step) % step; };
            r.right = up(r.right);
            r.bottom = up(r.bottom);
            RedoTextLayout(entity, m_view);
        } else if (auto* relation = dynamic_cast<CDrawRelation*>(t->pObjet)) {
            relation->ptCentre = CPoint(snap(relation->ptCentre.x), snap(relation->ptCentre.y));
            RedoTextLayout(relation, m_view);
        }
    }
}

// Step 9: each column on its first element's horizontal centre, each row on its first
// element's vertical centre.
void Generation::Align()
{
    auto alignOn = [&](bool columns, int index) {
        bool first = true;
        int reference = 0;
        QSet<CDrawObj*> done;
        for (CInstructionLDD* t : m_tables) {
            if (!t->pObjet || (columns ? t->nColonne : t->nLigne) != index || done.contains(t->pObjet))
                continue;
            done.insert(t->pObjet);
            const CPoint c = ElementCentre(t->pObjet);
            const int v = columns ? c.x : c.y;
            if (first) {
                reference = v;
                first = false;
                continue;
            }
            if (v != reference)
                t->pObjet->MoveBy(columns ? CSize(reference - v, 0) : CSize(0, reference - v), m_view);
        }
    };
    for (int c = 0; c < m_width; ++c)
        alignOn(true, c);
    for (int r = 0; r <= m_rows; ++r)
        alignOn(false, r);
    if (m_view)
        m_view->ClearSelectionLists();
}

// Step 10.
void Generation::KeepVisible()
{
    int top = 0, left = 0;
    for (CInstructionLDD* t : m_tables)
        if (t->pObjet) {
            const CRect r = t->pObjet->GetBoundsRect(m_view);
            top = std::min(top, r.top);
            left = std::min(left, r.left);
        }
    auto shift = [&](CSize offset) {
        for (CInstructionLDD* t : m_tables) {
            if (auto* entity = dynamic_cast<CDrawEntite*>(t->pObjet))
                entity->m_rcEntite.OffsetRect(offset.cx, offset.cy);
            else if (auto* relation = dynamic_cast<CDrawRelation*>(t->pObjet))
                relation->ptCentre.Offset(offset.cx, offset.cy);
            else
                continue;
            RedoTextLayout(t->pObjet, m_view);
        }
    };
    if (top < 0)
        shift(CSize(0, 5 - top));
    if (left < 0)
        shift(CSize(5 - left, 0));
}

} // namespace mcd_generation
