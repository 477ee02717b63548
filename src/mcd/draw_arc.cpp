/*
 * Gives each node of a link chain its storage, place, hit test, selection and removal, with the
 * chain joined through m_pPrecedent and m_pSuivant. A node with an anchor number and an owner
 * takes its place from the owner; a free one uses its own point, so moves and scaling change the
 * points of free nodes only. Texts are read from the head, and a segment belongs to the node it
 * ends at. The entity and association at the ends stay cached until InvalidateCaches runs. The
 * loops over a chain stop at kMaxChainLength, so a damaged, circular chain cannot hang them.
 */
#include "mcd/draw_arc.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "model/chain_walk.h"
#include "mcd/link_breaking.h"

namespace {

// Stored kinds a link may end on when the link tool gives no kind.
constexpr int kLinkableKinds = 0x6C499D;

// The complement first appeared in version 39 files.
constexpr int kFirstVersionWithComplement = 39;

// Tells MustBeRemovedWith what the removed neighbour was. For one of these kinds it was a node of
// a link, and the rest of the chain may stay; for another kind this node goes too.
bool IsLinkKindRemovedWithOwner(int kind)
{
    // The UML generalisation link is not among them: removing one leaves the others.
    switch (kind) {
    case DrawKind::Arc:
    case DrawKind::ArcHeritage:
    case DrawKind::ArcContrainte:
    case DrawKind::ArcCif:
    case DrawKind::ArcRegle:
    case DrawKind::ArcObjetLibre:
        return true;
    default:
        return false;
    }
}

// A node that is no CDrawArc has no anchor number, so having an owner stands in for it.
bool IsAttachedNode(const CDrawObj* node)
{
    if (const auto* arc = dynamic_cast<const CDrawArc*>(node))
        return arc->rattach.nAncre != 0;
    return node->m_pProprietaire != nullptr;
}

// A node's point is hit within this half side of a square; a segment within this
// distance.
constexpr int kHitHalfSquare = 6;
constexpr double kHitTolerance = 5.0;

// Normalised box of a segment.
CRect SegmentBox(const CPoint& from, const CPoint& to)
{
    // A level or upright segment gives a box with no height or width, which counts as empty until
    // a caller widens it.
    CRect r(from.x, from.y, to.x, to.y);
    r.NormalizeRect();
    return r;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawArc::CDrawArc()
{
    m_nKind = DrawKind::Arc;
    InitArc();
}

CDrawArc::CDrawArc(CZizarirDoc* doc)
    : CDrawArc(doc, DrawKind::Arc)
{
}

CDrawArc::CDrawArc(CZizarirDoc* doc, int kind)
    : CDrawObj(doc, kind)
{
    InitArc();
    if (doc)
        complement.ApplyCascadePreset(doc->m_settings.AfficherCascade);
}

CDrawArc::~CDrawArc() = default;

void CDrawArc::InitArc()
{
    rattach.nAncre = 0;
    rattach.pt = CPoint(0, 0);
    rattachSauve.nAncre = 0;
    rattachSauve.pt = CPoint(0, 0);
}

// ---- Records ----------------------------------------------------------------------------

void CDrawArc::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        complement.Serialize(ar);
        return;
    }
    // An archive without a version is read as the current format. A version 38 record holds no
    // complement, so reading one would consume the data that follows it.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    if (version >= kFirstVersionWithComplement)
        complement.Serialize(ar);
    // The qualified name bypasses virtual dispatch, so the override of a typed link does not run
    // from here.
    CDrawArc::NoteRecordRead();
}

void CDrawArc::NoteRecordRead()
{
    // New link names are numbered from the link counter: never below a loaded node.
    if (m_pDoc) {
        // With the counter at 12, a node numbered 20 raises it to 20, while one numbered 5 leaves
        // it at 12.
        int& counter = m_pDoc->m_compteurs[CZizarirDoc::CompteurLien];
        counter = std::max(counter, m_nId);
    }
}

void CDrawArc::SerializeLinks(Archive& ar)
{
    CDrawObj::SerializeLinks(ar);
    rattach.Serialize(ar);
}

CDrawObj* CDrawArc::CopyNodeTo(std::unique_ptr<CDrawArc> copy, CloneList& list)
{
    // The plain pointer is taken before ownership passes to the list, which leaves `copy` null.
    CDrawArc* node = copy.get();
    node->m_pDoc = m_pDoc;
    list.push_back(std::move(copy));
    CopyBaseTo(node, list);
    node->rattach.nAncre = rattach.nAncre;
    node->rattach.pt = rattach.pt;
    return node;
}

CDrawObj* CDrawArc::CopyTo(CDrawObj* target, CloneList& list)
{
    // This class only makes new nodes; given a target to fill, it adds nothing to the list.
    if (target)
        return nullptr;
    auto* node = static_cast<CDrawArc*>(CopyNodeTo(std::make_unique<CDrawArc>(), list));
    node->complement = complement;
    node->bFusionUML = bFusionUML;
    node->bFusionMLD = bFusionMLD;
    node->bFusionPrincipal = bFusionPrincipal;
    return node;
}

// ---- Chain and ends ---------------------------------------------------------------------

CDrawObj* LinkEntity(CDrawObj* link)
{
    auto* arc = dynamic_cast<CDrawArc*>(link);
    return arc ? arc->GetEntite() : nullptr;
}

CDrawObj* LinkRelation(CDrawObj* link)
{
    auto* arc = dynamic_cast<CDrawArc*>(link);
    return arc ? arc->GetRelation() : nullptr;
}

CDrawObj* CDrawArc::GetHead() const { return ChainHead(const_cast<CDrawArc*>(this)); }
CDrawObj* CDrawArc::GetTail() const { return ChainTail(const_cast<CDrawArc*>(this)); }
CDrawObj* CDrawArc::GetChainHead() { return GetHead(); }

CDrawObj* CDrawArc::FindEnd(int kind) const
{
    // Only the two ends count: bends have no owner.
    CDrawObj* head = GetHead();
    if (head->m_pProprietaire && head->m_pProprietaire->m_nKind == kind)
        return head->m_pProprietaire;
    // Reached only when the head does not match, so with the same kind at both ends the head's
    // element is answered.
    CDrawObj* tail = GetTail();
    if (tail->m_pProprietaire && tail->m_pProprietaire->m_nKind == kind)
        return tail->m_pProprietaire;
    return nullptr;
}

CDrawObj* CDrawArc::GetRelation()
{
    // A null answer is kept too, as the flag and not the value tells whether the search was done.
    return relationCache.Get([this] { return FindEnd(DrawKind::Relation); });
}

CDrawObj* CDrawArc::GetEntite()
{
    return entiteCache.Get([this] { return FindEnd(DrawKind::Entite); });
}

void CDrawArc::OrientTo(int drawType)
{
    CDrawObj* tail = GetTail();
    CDrawObj* head = GetHead();
    if (!tail->m_pProprietaire || !head->m_pProprietaire)
        return;
    if (tail->m_pProprietaire->GetType() == drawType)
        return;

    QList<CDrawObj*> nodes; // from the tail back to the head
    for (CDrawObj* n = tail; n && nodes.size() < kMaxChainLength; n = n->m_pPrecedent)
        nodes.append(n);
    const qsizetype count = nodes.size();
    // Owners and anchors are exchanged from both ends inwards. With four nodes, 0 swaps with 3 and
    // 1 with 2; with three, the middle one swaps with itself, which changes nothing. The bend
    // points are exchanged as well, or the reversed link would pass through its bends in the wrong
    // order.
    for (qsizetype i = 0; count - 1 - i >= i; ++i) {
        CDrawObj* a = nodes[i];
        CDrawObj* b = nodes[count - 1 - i];
        CDrawObj* ownerA = a->m_pProprietaire;
        CDrawObj* ownerB = b->m_pProprietaire;
        a->SetOwner(ownerB);
        b->SetOwner(ownerA);
        auto* arcA = dynamic_cast<CDrawArc*>(a);
        auto* arcB = dynamic_cast<CDrawArc*>(b);
        if (arcA && arcB) {
            std::swap(arcA->rattach.nAncre, arcB->rattach.nAncre);
            std::swap(arcA->rattach.pt, arcB->rattach.pt);
        }
    }
}

int CDrawArc::AttachToNearest(ViewContext* view, const CPoint& point, int kindMask, const NearestElementFinder& find)
{
    int mask = kindMask;
    if (!mask)
        mask = m_pProprietaire ? m_pProprietaire->m_nKind : kLinkableKinds;
    // An empty finder counts as nothing found, since calling an empty std::function throws.
    CDrawObj* element = find ? find(view, point, mask) : nullptr;
    if (!element)
        return 0;
    SetOwner(element);
    rattach.nAncre = 1;
    return element->InitLinkAnchor(point, rattach);
}

// ---- Texts ------------------------------------------------------------------------------

CDrawTexte* CDrawArc::GetTitleText() const { return GetHead()->m_pTitre; }
CDrawTexte* CDrawArc::GetBodyText() const { return GetHead()->m_pCorps; }
CDrawTexte* CDrawArc::GetCommentText() const { return GetHead()->m_pCommentaire; }
QString CDrawArc::GetCommentString() { return QString(); }

// ---- Geometry of a node -----------------------------------------------------------------

CPoint CDrawArc::GetLinkPoint(ViewContext* view)
{
    // An anchored node whose owner is missing still has a place: its stored point.
    if (rattach.nAncre && m_pProprietaire)
        return m_pProprietaire->GetLinkPoint(view);
    return rattach.pt;
}

CPoint CDrawArc::GetCentre(ViewContext* view) { return GetLinkPoint(view); }

namespace {

// A free node moved: its segments and the labels placed along the chain are laid out again.
void NodeMoved(CDrawArc& node)
{
    // The segment leaving this node is kept by the next one, so both layouts go stale.
    node.ResetLayoutCache(false);
    if (node.m_pSuivant)
        node.m_pSuivant->ResetLayoutCache(false);
    // The cardinality and role labels follow the segments they are placed on.
    const CDrawObj* head = node.GetHead();
    for (CDrawTexte* text : {head->m_pTitre, head->m_pCorps, head->m_pCommentaire})
        if (text)
            text->ResetLayoutCache(false);
}

// The labels of the chain redrawn in the window where they are now: called before and after a
// move, so that they leave their old place and show at the new one at once.
void RedrawChainLabels(CDrawArc& node, ViewContext* view)
{
    if (!view)
        return;
    const CDrawObj* head = node.GetHead();
    for (CDrawTexte* text : {head->m_pTitre, head->m_pCorps, head->m_pCommentaire})
        if (text)
            text->InvalidateInView(view);
}

} // namespace

void CDrawArc::MoveBy(const CSize& offset, ViewContext* view)
{
    // An anchored node leaves its own point alone, because its owner decides where it is. The
    // first redraw has to come before the point changes, while the labels are still at their old
    // place.
    if (!rattach.nAncre) {
        RedrawChainLabels(*this, view);
        rattach.pt += offset;
        NodeMoved(*this);
        RedrawChainLabels(*this, view);
    }
    CDrawObj::MoveBy(offset, view);
}

void CDrawArc::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    if (!rattach.nAncre) {
        RedrawChainLabels(*this, view);
        rattach.pt = point;
        NodeMoved(*this);
        RedrawChainLabels(*this, view);
    }
    CDrawObj::MoveHandleTo(handle, point, view);
}

int CDrawArc::GetHandleCount() { return 1; }
CPoint CDrawArc::GetHandle(int) { return GetLinkPoint(nullptr); }
int CDrawArc::GetHandleSize() const { return rattach.nAncre ? 8 : 12; }
QString CDrawArc::GetHandleCursor(int) { return QStringLiteral("IDC_SIZENESW"); }

namespace {

// The box of the segment ending at `node`, joined with the segment before it when the
// bends are rounded; false for a head.
bool IncomingSegmentBox(CDrawArc* node, ViewContext* view, CRect& box)
{
    CDrawObj* previous = node->m_pPrecedent;
    if (!previous)
        return false;
    box = SegmentBox(previous->GetLinkPoint(view), node->GetLinkPoint(view));
    const bool rounded = node->IsCassureLissee() || (node->m_pDoc && node->m_pDoc->m_settings.CassureArrondie > 0);
    if (rounded && previous->m_pPrecedent) {
        CRect earlier = SegmentBox(previous->m_pPrecedent->GetLinkPoint(view), previous->GetLinkPoint(view));
        // A union passes over an empty rectangle, and a level or upright segment has an empty box.
        // One from (0, 50) to (100, 50) becomes 101 wide and 1 high and so counts.
        box.right += 1;
        box.bottom += 1;
        earlier.right += 1;
        earlier.bottom += 1;
        box.UnionRect(box, earlier);
    }
    return true;
}

} // namespace

bool CDrawArc::IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit)
{
    CRect r = rect;
    r.NormalizeRect();
    auto squareMeets = [&r](const CPoint& p) {
        CRect met;
        return met.IntersectRect(CRect(p.x - kHitHalfSquare, p.y - kHitHalfSquare, p.x + kHitHalfSquare,
                                       p.y + kHitHalfSquare),
                                 r);
    };
    const CPoint to = GetLinkPoint(view);
    if (squareMeets(to))
        return true;
    if (!m_pPrecedent)
        return false;
    const CPoint from = m_pPrecedent->GetLinkPoint(view);
    if (squareMeets(from))
        return false;
    CPoint crossing;
    bool met = ClipSegmentToRect(from, to, r, crossing);
    // The clip finds a line that crosses the rectangle; the corners catch a near miss. For a level
    // segment at y = 100, a rectangle above it whose bottom is at 96 is 4 away and hit, while at
    // 95 it is 5 away and not.
    for (const CPoint corner : {r.TopLeft(), CPoint(r.right, r.top), r.BottomRight(), CPoint(r.left, r.bottom)}) {
        if (met)
            break;
        met = DistancePointSegment(corner.x, corner.y, from.x, from.y, to.x, to.y).distance < kHitTolerance;
    }
    // Set on a segment hit alone and never cleared, so the caller has to start it at 0 to tell a
    // segment from a node.
    if (met && segmentHit)
        *segmentHit = 1;
    return met;
}

void CDrawArc::CalcRects(ViewContext* view, RectSet& rects)
{
    CRect box;
    if (!IncomingSegmentBox(this, view, box)) {
        rects.fill(EmptySentinelRect());
        return;
    }
    // The 5 equals the hit tolerance and also gives a level or upright segment some area.
    box.InflateRect(5, 5);
    rects.fill(box);
}

void CDrawArc::CalcVisibleRects(ViewContext* view, RectSet& rects)
{
    CRect box;
    if (!IncomingSegmentBox(this, view, box)) {
        rects.fill(EmptySentinelRect());
        return;
    }
    box.InflateRect(25, 25);
    rects.fill(box);
}

void CDrawArc::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    if (!rattach.nAncre)
        rattachSauve.pt = rattach.pt;
}

void CDrawArc::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    // Copying the saved point back avoids the rounding that scaling by the inverse factor would
    // leave. It relies on SavePenWidths having run before the scaling.
    if (!rattach.nAncre)
        rattach.pt = rattachSauve.pt;
}

void CDrawArc::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    if (!rattach.nAncre)
        rattach.pt = ScaleSize(rattach.pt, factor);
}

// ---- Selection, copy and removal --------------------------------------------------------

bool CDrawArc::IsInSelection(ViewContext* view)
{
    if (!view)
        return false;
    // A link is in the selection when one of its segments is selected and both its ends
    // are. Ends that are links themselves are checked from a list, each once, so that a
    // long run of links attached to links cannot exhaust the stack.
    std::vector<CDrawArc*> pending{this};
    QSet<const CDrawArc*> checked;
    while (!pending.empty()) {
        CDrawArc* arc = pending.back();
        pending.pop_back();
        // Links attached to one another in a circle would otherwise keep the list from ever
        // emptying.
        if (checked.contains(arc))
            continue;
        checked.insert(arc);
        CDrawObj* head = arc->GetHead();
        bool selected = false;
        int guard = 0;
        for (CDrawObj* n = head; n && !selected && guard < kMaxChainLength; n = n->m_pSuivant, ++guard)
            selected = view->IsSelected(n);
        if (!selected)
            return false;
        for (CDrawObj* end : {head->m_pProprietaire, arc->GetTail()->m_pProprietaire}) {
            // One missing end is enough to leave the link out, whatever else is selected.
            if (!end)
                return false;
            if (auto* link = dynamic_cast<CDrawArc*>(end))
                pending.push_back(link);
            else if (!end->IsInSelection(view))
                return false;
        }
    }
    return true;
}

void CDrawArc::CollectForCopy(ViewContext* view) { CollectChainForCopy(*this, view); }

bool CDrawArc::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from)
{
    return LinkFollowsLinkedSelection(origin, from);
}

void CDrawArc::SelectWithLinked(ViewContext* view, CDrawObj* origin)
{
    CDrawObj::SelectWithLinked(view, origin);
    if (!view)
        return;
    const bool merged = (view->m_bUML && bFusionUML) || (view->m_bMLD && bFusionMLD);
    // The legs of a merged pair refer to each other, so a partner already visited is not entered
    // again.
    if (merged && pFusionAutre && !view->m_lstVisites.contains(pFusionAutre))
        pFusionAutre->SelectWithLinked(view, origin);
}

CDrawObj* CDrawArc::GetChainNeighbour(int) { return m_pPrecedent; }

void CDrawArc::SelectChainNeighbour(ViewContext* view, int)
{
    // The direction is ignored: the neighbour is the node before, and a head has none.
    CDrawObj* previous = m_pPrecedent;
    if (!view || !previous)
        return;
    if (!view->IsSelected(previous) && previous->AcceptsLinkedSelection(view, nullptr, nullptr)) {
        // Entries left by an earlier walk would make SelectWithLinked pass over a partner leg.
        view->m_lstVisites.clear();
        view->m_lstMarques.removeAll(previous);
        view->m_lstSelection.append(previous);
        previous->SelectWithLinked(view, previous);
        view->InvalidateAllElements();
    }
    previous->SelectWithLinked(view, this);
}

// True for a node with no neighbours at all; either end of a two-node link answers false.
bool CDrawArc::IsSingleSegment() { return !m_pPrecedent && !m_pSuivant; }

void CDrawArc::SeparateFromParallel(ViewContext* view, bool direction)
{
    if (m_pDoc)
        SeparateParallelLink(*m_pDoc, view, this, direction);
}

bool CDrawArc::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other)
{
    const auto* otherArc = dynamic_cast<const CDrawArc*>(other);
    if (!other || (otherArc && otherArc->rattach.nAncre != 0)) {
        // A node with no free neighbour, or a free node, goes with its attached neighbour.
        const bool previousAttached = !m_pPrecedent || IsAttachedNode(m_pPrecedent);
        const bool nextAttached = !m_pSuivant || IsAttachedNode(m_pSuivant);
        // In a two-node link the remaining node goes with the first: whether its pointer to that
        // neighbour is still set or already null, both sides count as attached.
        return (previousAttached && nextAttached) || rattach.nAncre == 0;
    }
    if (!IsLinkKindRemovedWithOwner(other->m_nKind))
        return true; // a link goes with the element it is attached to
    // A free bend of the chain went: the chain was rejoined around it and stays, unless
    // nothing is left on either side of this node.
    return IsSingleSegment();
}

void CDrawArc::RemoveFromModel(ViewContext* view, CDrawObj* origin, CDrawObj* cause, ObjectList& removed)
{
    // The partner leg must not keep pointing at a node that goes.
    ClearFusion();
    CDrawObj::RemoveFromModel(view, origin, cause, removed);
}

void CDrawArc::ClearFusion()
{
    // Starting from the head means any node of a chain may be given. `fins` goes too, so that the
    // ends are worked out again without the pair.
    auto clearChain = [](CDrawObj* start) {
        int guard = 0;
        for (CDrawObj* n = ChainHead(start); n && guard < kMaxChainLength; n = n->m_pSuivant, ++guard) {
            auto* arc = dynamic_cast<CDrawArc*>(n);
            if (!arc)
                continue;
            arc->bFusionUML = arc->bFusionMLD = arc->bFusionPrincipal = 0;
            arc->pFusionAutre = arc->pFusionDebutUML = arc->pFusionSuiteUML = nullptr;
            arc->pFusionDebutMLD = arc->pFusionSuiteMLD = nullptr;
            arc->fins = {};
        }
    };
    // The partners are listed first, because clearing this chain erases the pointers that lead to
    // them. Several may lie on one chain, which is then merely cleared again.
    QList<CDrawArc*> partners;
    int guard = 0;
    for (CDrawObj* n = GetHead(); n && guard < kMaxChainLength; n = n->m_pSuivant, ++guard) {
        if (auto* arc = dynamic_cast<CDrawArc*>(n)) {
            for (CDrawArc* p : {arc->pFusionAutre, arc->pFusionDebutUML, arc->pFusionSuiteUML,
                                arc->pFusionDebutMLD, arc->pFusionSuiteMLD})
                if (p && !partners.contains(p))
                    partners.append(p);
        }
    }
    clearChain(this);
    for (CDrawArc* p : partners)
        clearChain(p);
}

// ---- Views, caches, generation ----------------------------------------------------------

void CDrawArc::UpdateViewMembership()
{
    if (m_pSuivant)
        return; // the tail computes for the whole chain
    const CDrawObj* first = GetHead()->m_pProprietaire;
    // A null end restricts nothing, so a link attached at one end follows that element alone.
    const CDrawObj* last = m_pProprietaire;
    std::uint32_t mask = 0xFFFFFFFFu;
    const int views = m_pDoc ? std::min(m_pDoc->m_nVueMax, 31) : 0;
    for (int i = 1; i <= views; ++i) {
        // View 1 is bit 1 (value 2), view 2 is bit 2 (value 4), up to view 31; a view 32 would
        // wrap round to bit 0, hence the limit. With two views and end masks of 6 and 2, only view
        // 2 is cleared and the result is 0xFFFFFFFB.
        const std::uint32_t bit = std::rotl(2u, i - 1);
        bool member = true;
        for (const CDrawObj* end : {first, last})
            if (end && !(std::uint32_t(end->m_nMasqueVues) & bit))
                member = false;
        mask = member ? (mask | bit) : (mask & ~bit);
    }
    int guard = 0;
    for (CDrawObj* n = this; n && guard < kMaxChainLength; n = n->m_pPrecedent, ++guard)
        n->m_nMasqueVues = int(mask);
}

void CDrawArc::InvalidateCaches()
{
    // A new cached member has to be reset here, or its old answer would outlast an edit. The merge
    // flags and pointers are not computed on demand and are left alone; ClearFusion handles those.
    dfCache.Reset();
    cibleCifCache.Reset();
    minCache.Reset();
    maxCache.Reset();
    lissageCache.Reset();
    fins = {};
    relationCache.Reset();
    entiteCache.Reset();
    regleCache.Reset();
}

bool CDrawArc::IsInLogicalModel() { return true; }
