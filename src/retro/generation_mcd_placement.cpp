// The layout of a generated model: every table in a cell of the serpentine grid, the walked
// ones first; the associations made for the keys between two entities beside the entity of
// the referring table, within its height, the CIFs under their association; each entity as
// wide as the labels of the legs that leave it downwards need; the cells spread apart so
// that free channels run between the columns and between the rows, where the legs between
// distant cells go, below the rows of labels under the entities.
#include "retro/generation_mcd.h"

#include <QSet>

#include <algorithm>
#include <limits>

#include "common/text_measurer.h"
#include "mcd/clear_placement.h"
#include "mcd/draw_cercle.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd_steps.h"

namespace mcd_generation {

namespace {

constexpr int kCell = 300;
// The free channels between two columns and between two rows of cells.
constexpr int kChannelX = 120;
constexpr int kChannelY = 100;
// From the widest element of a column to the associations beside its entities: room for
// the bends and the labels of the entities' own legs.
constexpr int kBesideGap = 200;
// Between two associations beside an entity, and between two CIFs.
constexpr int kStackGap = 30;
// Under an entity, before the channel, at least: the labels of the legs that leave it
// downwards.
constexpr int kBelowGap = 90;
// Under a CIF, the label of its link to the entity it targets.
constexpr int kCifLabelZone = 64;
// Above and below the associations beside an entity, inside its height.
constexpr int kStackInset = 10;
constexpr int kUnset = std::numeric_limits<int>::min();
// Between two legs along a channel, and how many lanes a channel has at most: beyond, the
// legs share them, so that a model of thousands of tables keeps within the coordinates a
// model file holds.
constexpr int kLane = 8;
constexpr int kMaxLanes = 40;

int LanesOf(int legs) { return std::clamp(legs, 1, kMaxLanes); }
// A channel wide enough for the lanes of its legs.
int ChannelWidth(int legs, int least) { return std::max(least, kLane * LanesOf(legs) + 40); }
int CountAt(const std::vector<int>& counts, std::size_t i) { return i < counts.size() ? counts[i] : 0; }

} // namespace

CRect BoundsOf(CDrawObj* e, ViewContext* view)
{
    CRect r = ShownBounds(e, view);
    r.NormalizeRect();
    return r;
}

namespace {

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

// The next cell of the serpentine: to the right along the even rows, to the left along
// the odd ones, down one row at either end.
void Generation::NextCell()
{
    if (m_right) {
        if (m_column + 1 >= m_width) {
            ++m_row;
            m_right = false;
        } else {
            ++m_column;
        }
    } else {
        if (m_column - 1 < 0) {
            ++m_row;
            m_right = true;
        } else {
            --m_column;
        }
    }
}

void Generation::PlaceInNextCell(CInstructionLDD& t)
{
    t.nColonne = m_column;
    t.nLigne = m_row;
    m_rows = std::max(m_rows, m_row);
    const CRect r = CellRect(m_column, m_row);
    if (t.bEntite)
        t.pObjet = m_b.CreateEntite(r, t.strTable);
    else
        t.pObjet = m_b.CreateRelation(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), t.strTable);
    if (t.pObjet)
        m_tableOf.insert(t.pObjet, &t);
    FillAttributes(t);
    NextCell();
    Advance();
}

// Step 7, pass 1: the walked tables on the serpentine grid.
void Generation::PlaceWalked()
{
    for (CInstructionLDD* t : m_tables)
        if (t->bPlace)
            PlaceInNextCell(*t);
}

// Step 7, pass 2: the associations the walk did not reach, in the cells after them.
void Generation::PlaceOthers()
{
    for (CInstructionLDD* t : m_tables)
        if (!t->bPlace)
            PlaceInNextCell(*t);
}

CSize Generation::BesideSize(CDrawObj* e) const
{
    CSize size;
    for (CDrawObj* a : m_beside.value(e)) {
        const CRect r = BoundsOf(a, m_view);
        size.cx = std::max(size.cx, r.Width());
        size.cy += (size.cy > 0 ? kStackGap : 0) + r.Height();
    }
    return size;
}

CSize Generation::BelowSize(CDrawObj* e) const
{
    CSize size;
    for (CDrawObj* c : m_below.value(e)) {
        const CRect r = BoundsOf(c, m_view);
        size.cx += (size.cx > 0 ? kStackGap : 0) + r.Width();
        size.cy = std::max(size.cy, r.Height());
    }
    return size;
}

// The cells are 300 units apart, wider or higher where what a cell holds needs it: its
// table's element, the associations beside an entity, the CIFs under an association, the
// room under an entity, and a free channel to the next column and row. The grid starts to
// the right of the block of untreated statements. Each table's element is centred on its
// column's and its row's line.
void Generation::Spread()
{
    const std::size_t columns = std::size_t(std::max(m_width, 1));
    const std::size_t rows = std::size_t(m_rows + 1);
    std::vector<int> mainWidths(columns, 0), besideWidths(columns, 0), mainHeights(rows, 0), heights(rows, 0);
    for (CInstructionLDD* t : m_tables) {
        if (!t->pObjet || t->nColonne < 0)
            continue;
        const CRect r = BoundsOf(t->pObjet, m_view);
        const std::size_t c = std::size_t(t->nColonne);
        mainWidths[c] = std::max({mainWidths[c], r.Width(), int(BelowSize(t->pObjet).cx)});
        besideWidths[c] = std::max(besideWidths[c], int(BesideSize(t->pObjet).cx));
        int& h = mainHeights[std::size_t(t->nLigne)];
        h = std::max(h, r.Height());
    }
    for (CInstructionLDD* t : m_tables) {
        if (!t->pObjet || t->nLigne < 0)
            continue;
        const std::size_t row = std::size_t(t->nLigne);
        const CRect r = BoundsOf(t->pObjet, m_view);
        const int top = (mainHeights[row] - r.Height()) / 2;
        int need = mainHeights[row];
        if (t->bEntite)
            need = std::max(need, top + int(BesideSize(t->pObjet).cy) + 2 * kStackInset) + LabelZone(t->pObjet);
        else if (const CSize below = BelowSize(t->pObjet); below.cy > 0)
            need = std::max(need, top + r.Height() + kStackGap + int(below.cy) + kCifLabelZone);
        heights[row] = std::max(heights[row], need);
    }
    int left = 40;
    if (m_block)
        left = std::max(left, BoundsOf(m_block, m_view).right + kChannelX + 40);
    std::vector<int> xs(columns, left), ys(rows, 20);
    for (std::size_t c = 0; c + 1 < columns; ++c) {
        const int width = mainWidths[c] + (besideWidths[c] > 0 ? kBesideGap + besideWidths[c] : 0);
        xs[c + 1] = xs[c] + std::max(kCell, width + ChannelWidth(CountAt(m_countX, c), kChannelX));
    }
    for (std::size_t r = 0; r + 1 < rows; ++r)
        ys[r + 1] = ys[r] + std::max(kCell, heights[r] + ChannelWidth(CountAt(m_countY, r), kChannelY));
    for (CInstructionLDD* t : m_tables) {
        if (!t->pObjet || t->nColonne < 0)
            continue;
        const CRect r = BoundsOf(t->pObjet, m_view);
        const int x = xs[std::size_t(t->nColonne)] + (mainWidths[std::size_t(t->nColonne)] - r.Width()) / 2;
        const int y = ys[std::size_t(t->nLigne)] + (mainHeights[std::size_t(t->nLigne)] - r.Height()) / 2;
        MoveElement(t->pObjet, CSize(x - r.left, y - r.top), m_view);
    }
}

// Once the tables' elements stand where they stay: the associations of an entity one under
// the other from its top, on the column's line beside its widest element; the CIFs of an
// association in a row under it.
void Generation::PlaceBesideOwners()
{
    std::vector<int> mainRights(std::size_t(std::max(m_width, 1)), kUnset);
    for (CInstructionLDD* t : m_tables)
        if (t->pObjet && t->nColonne >= 0) {
            int& right = mainRights[std::size_t(t->nColonne)];
            right = std::max(right, BoundsOf(t->pObjet, m_view).right);
        }
    m_besideLeft.assign(mainRights.size(), 0);
    for (std::size_t c = 0; c < mainRights.size(); ++c)
        m_besideLeft[c] = (mainRights[c] == kUnset ? 0 : mainRights[c]) + kBesideGap;
    for (CInstructionLDD* t : m_tables) {
        if (!t->pObjet || t->nColonne < 0)
            continue;
        const CRect owner = BoundsOf(t->pObjet, m_view);
        int top = owner.top + kStackInset;
        for (CDrawObj* a : m_beside.value(t->pObjet)) {
            const CRect r = BoundsOf(a, m_view);
            MoveElement(a, CSize(m_besideLeft[std::size_t(t->nColonne)] - r.left, top - r.top), m_view);
            top = BoundsOf(a, m_view).bottom + kStackGap;
        }
        int left = owner.left;
        for (CDrawObj* c : m_below.value(t->pObjet)) {
            const CRect r = BoundsOf(c, m_view);
            MoveElement(c, CSize(left - r.left, owner.bottom + kStackGap - r.top), m_view);
            left = BoundsOf(c, m_view).right + kStackGap;
        }
    }
}

// The middles of the channels, from where everything of each column and row finally
// stands.
void Generation::MeasureChannels()
{
    const std::size_t columns = std::size_t(std::max(m_width, 1));
    const std::size_t rows = std::size_t(m_rows + 1);
    std::vector<int> lefts(columns, std::numeric_limits<int>::max()), rights(columns, kUnset);
    std::vector<int> tops(rows, std::numeric_limits<int>::max()), bottoms(rows, kUnset);
    for (CInstructionLDD* t : m_tables) {
        if (!t->pObjet || t->nColonne < 0)
            continue;
        std::vector<CDrawObj*> cell{t->pObjet};
        for (CDrawObj* e : m_beside.value(t->pObjet))
            cell.push_back(e);
        for (CDrawObj* e : m_below.value(t->pObjet))
            cell.push_back(e);
        const std::size_t c = std::size_t(t->nColonne);
        const std::size_t row = std::size_t(t->nLigne);
        for (CDrawObj* e : cell) {
            const CRect r = BoundsOf(e, m_view);
            lefts[c] = std::min(lefts[c], r.left);
            rights[c] = std::max(rights[c], r.right);
            tops[row] = std::min(tops[row], r.top);
            // Under an entity, the labels of the legs that leave it downwards; under a CIF,
            // the label of its link to the entity it targets.
            int zone = (e->GetType() & DrawType::Cif) ? kCifLabelZone : 0;
            if (e == t->pObjet && t->bEntite)
                zone = LabelZone(e);
            bottoms[row] = std::max(bottoms[row], r.bottom + zone);
        }
    }
    // Halfway to the next column or row, or half a channel past the last one.
    auto middles = [](const std::vector<int>& starts, const std::vector<int>& ends, const std::vector<int>& counts,
                      int channel) {
        std::vector<int> out(ends.size(), 0);
        for (std::size_t i = 0; i < ends.size(); ++i) {
            const int end = ends[i] != kUnset ? ends[i] : (i > 0 ? out[i - 1] : 0);
            const bool next = i + 1 < ends.size() && ends[i + 1] != kUnset && starts[i + 1] > end;
            out[i] = next ? (end + starts[i + 1]) / 2 : end + ChannelWidth(CountAt(counts, i), channel) / 2;
        }
        return out;
    };
    m_channelX = middles(lefts, rights, m_countX, kChannelX);
    m_channelY = middles(tops, bottoms, m_countY, kChannelY);
    m_usesX.assign(columns, 0);
    m_usesY.assign(rows, 0);
}

CSize LabelSize(CDrawObj* leg, ViewContext* view)
{
    CDrawTexte* body = leg ? leg->GetBodyText() : nullptr;
    if (!body)
        return CSize();
    // Measured again: the texts were measured when the leg was made, before its role.
    body->ResetLayoutCache(true);
    CSize size;
    for (const bool types : {false, true}) {
        const CSize s = body->GetTextSize(view, PRESENTATION_MCD, types);
        size = CSize(std::max(size.cx, s.cx), std::max(size.cy, s.cy));
    }
    return CSize(size.cx + 2 * kLabelClearance, size.cy + kLabelClearance);
}

namespace {

// Where the legs leaving an entity downwards stand, from the first one's: alternate legs
// put their labels in two rows, so that each leg passes its neighbours' labels by.
// An entity that thousands of tables refer to keeps within what a model file holds: its
// legs then stand closer than their labels.
std::vector<int> ExitOffsets(const std::vector<CSize>& labels, int* span)
{
    constexpr qint64 kMaxSpan = 20000;
    std::vector<int> at(labels.size(), 0);
    for (std::size_t k = 1; k < labels.size(); ++k)
        at[k] = at[k - 1] + int(std::max(labels[k - 1].cx, labels[k].cx)) / 2 + kLabelClearance;
    if (!at.empty() && at.back() > kMaxSpan)
        for (int& x : at)
            x = int(qint64(x) * kMaxSpan / at.back());
    if (span)
        *span = labels.empty() ? 0 : int(labels.front().cx) / 2 + at.back() + int(labels.back().cx) / 2;
    return at;
}

} // namespace

// Under an entity, the two rows of the labels of the legs that leave it downwards.
int Generation::LabelZone(CDrawObj* entity) const
{
    const auto it = m_exitLabels.constFind(entity);
    if (it == m_exitLabels.cend() || it->empty())
        return kBelowGap;
    int tallest = 0;
    for (const CSize& size : *it)
        tallest = std::max(tallest, int(size.cy));
    return std::max(kBelowGap, 3 * tallest + 5 * kLabelClearance);
}

int Generation::ExitX(CDrawObj* entity, const CRect& box, int exit) const
{
    const auto& labels = m_exitLabels.value(entity);
    if (labels.size() < 2)
        return box.CenterPoint().x;
    int span = 0;
    const std::vector<int> at = ExitOffsets(labels, &span);
    return box.left + (box.Width() - span) / 2 + int(labels.front().cx) / 2 + at[std::size_t(exit) % at.size()];
}

// An entity as wide as the labels of the legs that leave it downwards, and as high as the
// associations beside it, so that each leg to them runs straight from its side.
void Generation::FitEntitiesToTheirLegs()
{
    // The legs that leave each entity for a channel, in the order they are routed.
    for (const PlannedKey& key : m_keys) {
        if (key.relation) {
            if (key.p != key.t && key.referenced)
                m_exitLabels[key.p->pObjet].push_back(LabelSize(key.referenced, m_view));
        } else if (key.own) {
            m_exitLabels[key.t->pObjet].push_back(LabelSize(key.own, m_view));
        } else {
            if (key.referenced)
                m_exitLabels[key.p->pObjet].push_back(LabelSize(key.referenced, m_view));
            if (key.cifTarget)
                m_exitLabels[key.p->pObjet].push_back(LabelSize(key.cifTarget, m_view));
        }
    }
    for (CInstructionLDD* t : m_tables) {
        auto* entity = dynamic_cast<CDrawEntite*>(t->pObjet);
        if (!entity)
            continue;
        CRect& r = entity->m_rcEntite;
        r.NormalizeRect();
        const CRect before = r;
        if (const auto it = m_exitLabels.constFind(entity); it != m_exitLabels.cend()) {
            int span = 0;
            ExitOffsets(*it, &span);
            r.right = std::max(r.right, r.left + span + 2 * kLabelClearance);
        }
        if (const int stack = int(BesideSize(entity).cy); stack > 0)
            r.bottom = std::max(r.bottom, r.top + stack + 2 * kStackInset);
        if (r != before)
            RedoTextLayout(entity, m_view);
    }
}

// How many legs each channel will carry, counted as the legs are routed: a leg leaving an
// entity downwards runs along the channel under the entity's row and the one right of the
// column where it arrives; the link from a CIF, along the channel under the CIF's row too.
void Generation::CountChannelLegs()
{
    m_countX.assign(std::size_t(std::max(m_width, 1)), 0);
    m_countY.assign(std::size_t(m_rows + 1), 0);
    auto count = [&](CDrawObj* entity, CDrawObj* arrival) {
        const CInstructionLDD* own = m_tableOf.value(entity);
        const CInstructionLDD* cell = m_tableOf.value(m_ownerOf.value(arrival, arrival));
        if (!own || !cell || own->nLigne < 0 || cell->nColonne < 0)
            return;
        ++m_countY[std::size_t(own->nLigne)];
        ++m_countX[std::size_t(cell->nColonne)];
    };
    for (const PlannedKey& key : m_keys) {
        CDrawObj* t = key.t->pObjet;
        CDrawObj* p = key.p->pObjet;
        if (key.relation) {
            if (key.p != key.t && key.referenced)
                count(p, key.relation);
        } else if (key.own) {
            count(t, p);
        } else {
            if (key.referenced)
                count(p, t);
            if (key.cifTarget) {
                // From the CIF's row to the column and the row of the entity.
                count(p, p);
                if (const CInstructionLDD* row = m_tableOf.value(m_ownerOf.value(key.cif)); row && row->nLigne >= 0)
                    ++m_countY[std::size_t(row->nLigne)];
            }
        }
    }
}

// A lane of its own along the channel right of `column` or under `row`, the lanes of a
// channel side by side about its middle.
int Generation::LaneX(int column)
{
    const std::size_t c = std::size_t(column);
    const int lanes = LanesOf(CountAt(m_countX, c));
    return m_channelX[c] + (m_usesX[c]++ % lanes - lanes / 2) * kLane;
}

int Generation::LaneY(int row)
{
    const std::size_t r = std::size_t(row);
    const int lanes = LanesOf(CountAt(m_countY, r));
    return m_channelY[r] + (m_usesY[r]++ % lanes - lanes / 2) * kLane;
}

// The legs once everything stands where it stays, in the order they were made.
void Generation::RouteLegs()
{
    for (const PlannedKey& key : m_keys) {
        CDrawObj* t = key.t->pObjet;
        CDrawObj* p = key.p->pObjet;
        if (key.relation) {
            // The two legs of a reference to its own table run side by side.
            const int apart = key.p == key.t ? kSelfLegsApart : 0;
            if (key.own)
                Route(key.own, t, key.relation, -apart);
            if (key.referenced)
                Route(key.referenced, p, key.relation, apart);
        } else if (key.own) {
            Route(key.own, t, p);
        } else {
            if (key.referenced)
                Route(key.referenced, p, t);
            if (key.cifTarget)
                RouteToCifTarget(key.cifTarget, key.cif, p);
        }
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
