/*
 * Implements the entity box of the conceptual model: its record, its links, its geometry, its
 * texts and its drawing in the MCD, UML and MLD presentations. The stored rectangle m_rcEntite is
 * sized for the MCD without data types; GetTextMargins works out how much a presentation adds, and
 * the drawn box, the handles, the hit test and the text anchors are derived from both. Edits to
 * the stored rectangle are followed by ResetBoxLayout so that dependent layout is rebuilt. The
 * link queries fill caches that InvalidateCaches empties together, so they must be reset once
 * links change. Drawing goes from Draw, which filters and sets the pen, to DrawObject, which
 * paints.
 */
#include "mcd/draw_entite.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/element_names.h"
#include "model/element_geometry.h"
#include "model/draw_texte.h"
#include "model/services/dialog_service.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"

namespace {

// Links of every kind that can end at an entity.
constexpr int kEntityLinkTypes = 0x33AB04;
// Flags word of the record.
constexpr int kFlagFictive = 0x1;
constexpr int kFlagExterne = 0x2;
// Template of the quick colours and urbanisation dialog.
constexpr int kColoursDialogTemplate = 205;
// Chains are acyclic; the bound only keeps a damaged chain from hanging a walk.
constexpr int kMaxChain = 1000000;

// Walks back through m_pPrecedent to the first segment. The node must not be null; a node without
// a predecessor is its own head.
CDrawObj* ChainHeadOf(CDrawObj* node)
{
    for (int guard = 0; node->m_pPrecedent && guard < kMaxChain; ++guard)
        node = node->m_pPrecedent;
    return node;
}

// The sum is made in 64 bits because squares soon leave the int range: a dx of 50000 alone gives
// 2500000000, which is returned as 2147483647 instead of wrapping to a negative distance.
int SaturatedSquareSum(std::int64_t dx, std::int64_t dy)
{
    const std::int64_t sum = dx * dx + dy * dy;
    return int(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawEntite::CDrawEntite()
{
    m_nKind = DrawKind::Entite;
    m_bOmbre = 1;
}

// The rectangle is snapped only when there is a document; without one it is kept exactly as given
// and the view mask keeps its default.
CDrawEntite::CDrawEntite(CZizarirDoc* doc, const CRect& r)
    : CDrawObj(doc, DrawKind::Entite)
    , m_rcEntite(r)
{
    m_bOmbre = 1;
    if (doc) {
        doc->SnapToGrid(m_rcEntite);
        // The new entity takes over the view mask of the active view with bit 0 cleared: a mask of
        // 5 is stored as 4.
        if (const ViewContext* view = doc->GetActiveView())
            m_nMasqueVues = view->m_nMasqueVues & ~1;
    }
}

CDrawEntite::~CDrawEntite() = default;

std::unique_ptr<CDrawEntite> CDrawEntite::CreateEmpty() const { return std::make_unique<CDrawEntite>(); }

ViewContext* CDrawEntite::ActiveView() const { return m_pDoc ? m_pDoc->GetActiveView() : nullptr; }

// ---- Records ----------------------------------------------------------------------------

void CDrawEntite::Serialize(Archive& ar)
{
    // The base record comes first in both directions. The order and width of the fields below are
    // the file format, so a change on the storing side needs the same change on the loading side.
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        ar.WriteWord((m_bFictive ? kFlagFictive : 0) | (m_bModeleExterne ? kFlagExterne : 0));
        ar << qint32(m_rcEntite.left) << qint32(m_rcEntite.top) << qint32(m_rcEntite.right)
           << qint32(m_rcEntite.bottom);
        // An alternate record carries top and bottom a second time, giving left, top, right,
        // bottom, top, bottom. The reader must consume both extra values or everything after them
        // in the archive is read out of place.
        if (alternate)
            ar << qint32(m_rcEntite.top) << qint32(m_rcEntite.bottom);
        return;
    }

    const int flags = ar.ReadWord();
    m_bFictive = (flags & kFlagFictive) ? 1 : 0;
    m_bModeleExterne = (flags & kFlagExterne) ? 1 : 0;
    m_rcEntite.left = ar.ReadCoordinate();
    m_rcEntite.top = ar.ReadCoordinate();
    m_rcEntite.right = ar.ReadCoordinate();
    m_rcEntite.bottom = ar.ReadCoordinate();
    // The second pair replaces the top and bottom just read. The entity counter advances only for
    // ordinary records, so reading an alternate one leaves the numbering alone.
    if (alternate) {
        m_rcEntite.top = ar.ReadCoordinate();
        m_rcEntite.bottom = ar.ReadCoordinate();
    } else if (CZizarirDoc* doc = RecordDocument(ar)) {
        // A new entity made after loading is numbered after the loaded ones.
        ++doc->m_compteurs[CZizarirDoc::CompteurEntite];
    }
}

// ---- Links ------------------------------------------------------------------------------

void CDrawEntite::GetLiens(ObjectList& list)
{
    // The type is tested as a bit mask here, unlike the exact comparisons of the more specific
    // queries. Chain heads are listed rather than the segments attached to the entity, and nothing
    // removes duplicates: a chain with both ends on this entity gives its head twice if both
    // segments are in m_liens.
    list = m_cacheLiens.Get([this](ObjectList& found) {
        for (CDrawObj* e : m_liens)
            if (e->GetType() & kEntityLinkTypes)
                found.append(ChainHeadOf(e));
    });
}

void CDrawEntite::GetLiensAssociation(ObjectList& list)
{
    // Only links that actually reach an association are kept: GetRelation returning null drops the
    // link. What goes into the list is the head of the chain, not the segment touching the entity.
    list = m_cacheLiensAssociation.Get([this](ObjectList& found) {
        for (CDrawObj* e : m_liens) {
            // The type first: it rules out most links at a lower cost than the cast.
            if (e->GetType() != DrawType::Arc)
                continue;
            auto* arc = dynamic_cast<CDrawArc*>(e);
            if (arc && arc->GetRelation())
                found.append(arc->GetHead());
        }
    });
}

// Keeps the inheritance links with a Heritage node at one end. Links of the same type without such
// a node are left out.
void CDrawEntite::GetLiensHeritage(ObjectList& list)
{
    list = m_cacheLiensHeritage.Get([this](ObjectList& found) {
        for (CDrawObj* e : m_liens) {
            if (e->GetType() != DrawType::ArcHeritage)
                continue;
            auto* arc = dynamic_cast<CDrawArc*>(e);
            if (!arc)
                continue;
            // Both ends are examined because the link may have been drawn in either direction, and
            // either owner may be null.
            const CDrawObj* first = arc->GetHead()->m_pProprietaire;
            const CDrawObj* last = arc->GetTail()->m_pProprietaire;
            const bool toNode = (first && first->m_nKind == DrawKind::Heritage)
                || (last && last->m_nKind == DrawKind::Heritage);
            if (toNode)
                found.append(arc->GetHead());
        }
    });
}

void CDrawEntite::GetLiensCif(ObjectList& list)
{
    // Lists the links to CIFs that are currently valid. GetLiensCifTous is the same walk without
    // the validity test.
    list = m_cacheLiensCif.Get([this](ObjectList& found) {
        for (CDrawObj* e : m_liens) {
            auto* arc = dynamic_cast<CDrawArcCif*>(e);
            if (!arc || e->GetType() != DrawType::ArcCif)
                continue;
            auto* cif = dynamic_cast<CDrawCif*>(arc->GetCif());
            if (!cif)
                continue;
            // CheckAssociation has to run before bValide is read, so that the test rests on a
            // fresh check. The head is also tested to be a CDrawArcCif, which is what allows
            // IsCibleCif to use a static_cast on the list.
            cif->CheckAssociation();
            if (cif->bValide && dynamic_cast<CDrawArcCif*>(arc->GetHead()))
                found.append(arc->GetHead());
        }
    });
}

void CDrawEntite::GetLiensCifTous(ObjectList& list)
{
    // A link needs only a CIF at its end to be listed; whether that CIF is valid plays no part.
    list = m_cacheLiensCifTous.Get([this](ObjectList& found) {
        for (CDrawObj* e : m_liens) {
            auto* arc = dynamic_cast<CDrawArcCif*>(e);
            if (arc && e->GetType() == DrawType::ArcCif && arc->GetCif() && dynamic_cast<CDrawArcCif*>(arc->GetHead()))
                found.append(arc->GetHead());
        }
    });
}

// True when a valid CIF has this entity as its target and the given association among its
// associations. The search stops at the first such CIF.
bool CDrawEntite::IsCibleCif(CDrawObj* association)
{
    ObjectList links;
    GetLiensCif(links);
    for (CDrawObj* head : std::as_const(links)) {
        // Sound without a check, because GetLiensCif appends only heads that passed a dynamic_cast
        // to this type.
        auto* arc = static_cast<CDrawArcCif*>(head);
        // The target flag is cached in the link, so it is refreshed before cibleCache.valeur is
        // read.
        arc->RefreshCibleFlags();
        if (!arc->cibleCache.valeur)
            continue;
        auto* cif = dynamic_cast<CDrawCif*>(arc->GetCif());
        if (!cif)
            continue;
        ObjectList associations;
        cif->GetAssociations(associations);
        if (associations.contains(association))
            return true;
    }
    return false;
}

// ---- Geometry ---------------------------------------------------------------------------

int CDrawEntite::TitleHeight() const
{
    // GetType is virtual, so a derived class whose type has an EntiteUML bit gets the title height
    // of associations. Without a document the title band has no height.
    if (!m_pDoc)
        return 0;
    const ModelSettings& s = m_pDoc->m_settings;
    return (GetType() & DrawType::EntiteUML) ? s.HauteurTitreRelation : s.HauteurTitreEntite;
}

// Returns how far each side of the stored box must move outwards for one presentation. All margins
// stay zero while the title, the body or the document is missing, so callers may use it on a
// partly built entity.
TextMargins CDrawEntite::GetTextMargins(ViewContext* view, int presentation, bool types)
{
    TextMargins m;
    if (!m_pTitre || !m_pCorps || !m_pDoc)
        return m;
    const ModelSettings& s = m_pDoc->m_settings;

    // The room the texts need in this presentation, against the room the box gives them
    // (it is sized for the MCD without data types).
    bool grows = true;
    CSize needed;
    if (presentation == PRESENTATION_MCD && types) {
        // Only the body is measured again, because data types lengthen the rows and not the title.
        // A title wider than the typed rows still counts below, where the present width is the
        // larger of the two.
        needed = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, true);
        needed.cx += ExportScaled(m_pDoc, 5);
    } else if (presentation == PRESENTATION_UML || presentation == PRESENTATION_MLD) {
        needed = MeasuredTextSize(m_pCorps, view, presentation, types);
        const CSize title = MeasuredTextSize(m_pTitre, view, presentation, types);
        if (title.cx > needed.cx)
            needed.cx = title.cx;
    } else {
        grows = false;
    }
    // The missing room is shared between opposite sides. If the MCD texts are 100 wide and 130 are
    // needed, left and right get 15 each; a box that already has enough room does not shrink. The
    // division drops an odd unit: 31 missing also gives 15 each.
    if (grows) {
        const CSize body = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, false);
        const CSize title = MeasuredTextSize(m_pTitre, view, PRESENTATION_MCD, false);
        const int width = std::max(body.cx, title.cx);
        if (width < needed.cx)
            m.left = m.right = (needed.cx - width) / 2;
        if (body.cy < needed.cy)
            m.top = m.bottom = (needed.cy - body.cy) / 2;
    }
    // Room for the third compartment of a UML class.
    if (presentation == PRESENTATION_UML && !s.AffichageUMLSimplifie)
        m.bottom += s.HauteurTitreEntite;
    // The scroll bar takes its room on the right only, in whichever presentation is asked for,
    // with a margin on both of its sides.
    if (m_pCorps->m_bAscenseur)
        m.right += MetricEntry(m_pDoc, DrawingMetrics::ScrollBarWidth)
            + 2 * MetricEntry(m_pDoc, DrawingMetrics::ScrollBarMargin);
    return m;
}

TextMargins CDrawEntite::GetViewTextMargins(ViewContext* view)
{
    return GetTextMargins(view, PresentationOfView(view), TypesShownIn(view));
}

// The box as the user sees it in this view. Hit tests and handles use it, while m_rcEntite stays
// free of margins.
CRect CDrawEntite::GetDrawnBox(ViewContext* view) { return GrowRect(m_rcEntite, GetViewTextMargins(view)); }

int CDrawEntite::GetViewHandleCount(ViewContext*) { return 8; }

// Handles run clockwise from the bottom-right corner, which is 1 and also the answer for an
// unknown index. MoveHandleTo uses the same numbering, so the two switches must change together.
CPoint CDrawEntite::GetViewHandle(ViewContext* view, int index)
{
    const CRect d = GetDrawnBox(view);
    const CPoint c = d.CenterPoint();
    switch (index) {
    case 2: return CPoint(c.x, d.bottom);
    case 3: return CPoint(d.left, d.bottom);
    case 4: return CPoint(d.left, c.y);
    case 5: return CPoint(d.left, d.top);
    case 6: return CPoint(c.x, d.top);
    case 7: return CPoint(d.right, d.top);
    case 8: return CPoint(d.right, c.y);
    default: return CPoint(d.right, d.bottom);
    }
}

QString CDrawEntite::GetViewHandleCursor(ViewContext*, int index)
{
    return BoxHandleCursor(index);
}

// The variants without a view answer for the active one, which is null when the entity has no
// document.
int CDrawEntite::GetHandleCount() { return GetViewHandleCount(ActiveView()); }
CPoint CDrawEntite::GetHandle(int index) { return GetViewHandle(ActiveView(), index); }
QString CDrawEntite::GetHandleCursor(int index) { return GetViewHandleCursor(ActiveView(), index); }

void CDrawEntite::CalcRects(ViewContext* view, RectSet& rects)
{
    // Fills all six combinations of presentation and data types, so that switching between them
    // needs no new calculation.
    for (int presentation : {PRESENTATION_MCD, PRESENTATION_UML, PRESENTATION_MLD}) {
        for (bool types : {true, false}) {
            CRect r = m_rcEntite;
            // Works on a normalized copy, since a drag can leave the stored edges crossed.
            r.NormalizeRect();
            if (presentation == PRESENTATION_MCD)
                r.InflateRect(0, 0, 1, 1);
            else
                r.InflateRect(1, 1, 1, 1);
            r = GrowRect(r, GetTextMargins(view, presentation, types));
            if (presentation != PRESENTATION_UML)
                AddShadowToRect(r);
            // Each presentation owns two neighbouring slots, the one with types first: a
            // presentation of value 1 uses slots 2 and 3. Readers of the set must apply the same
            // formula.
            rects[std::size_t(presentation * 2 + (types ? 0 : 1))] = r;
        }
    }
}

void CDrawEntite::MoveBy(const CSize& offset, ViewContext* view)
{
    // A zero offset leaves early and so spares the layout reset and the work of the base class.
    if (offset == CSize())
        return;
    m_rcEntite.OffsetRect(offset);
    ResetBoxLayout(*this);
    CDrawObj::MoveBy(offset, view);
}

// The point lies on the drawn box, so the margins are taken off before it becomes an edge of the
// stored box. With a left margin of 15, dragging the left edge to 200 stores 215, and the edge is
// drawn at 200 again. Minimum sizes are not applied here.
void CDrawEntite::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    const TextMargins m = GetViewTextMargins(view);
    const int left = point.x + m.left;
    const int top = point.y + m.top;
    const int right = point.x - m.right;
    const int bottom = point.y - m.bottom;
    switch (handle) {
    case 2: m_rcEntite.bottom = bottom; break;
    case 3: m_rcEntite.left = left; m_rcEntite.bottom = bottom; break;
    case 4: m_rcEntite.left = left; break;
    case 5: m_rcEntite.left = left; m_rcEntite.top = top; break;
    case 6: m_rcEntite.top = top; break;
    case 7: m_rcEntite.top = top; m_rcEntite.right = right; break;
    case 8: m_rcEntite.right = right; break;
    default: m_rcEntite.right = right; m_rcEntite.bottom = bottom; break;
    }
    ResetBoxLayout(*this);
    CDrawObj::MoveHandleTo(handle, point, view);
}

// The handle decides which edges may give way, so that the side opposite the one being dragged
// stays put. Callers pass -1 for a dimension they do not want to enlarge.
void CDrawEntite::GrowBoxTo(int handle, int width, int height)
{
    const MovableEdges edges = MovableEdgesOf(handle);
    EnsureWidth(m_rcEntite, width, edges);
    EnsureHeight(m_rcEntite, height, edges);
}

// Applies the requirements one after the other: the minimum of the settings, then the title, then
// the body. Sizes are measured for the MCD without types, as the stored box is defined; other
// presentations get their extra room from the margins.
void CDrawEntite::EnsureMinimumSize(ViewContext* view, int handle)
{
    if (!m_pDoc)
        return;
    const ModelSettings& s = m_pDoc->m_settings;
    CRect& r = m_rcEntite;
    GrowBoxTo(handle, s.LargeurMiniEntite, s.HauteurMiniEntite);
    // Must precede the measurements below, which would otherwise be able to return sizes of the
    // earlier layout.
    ResetTextLayout(view);
    if (m_pTitre) {
        const CSize title = MeasuredTextSize(m_pTitre, view, PRESENTATION_MCD, false);
        GrowBoxTo(handle, title.cx + 15, title.cy);
    }
    if (m_pCorps) {
        const CSize body = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, false);
        // The rows start one inset from the left edge: as much room stays on the right, so
        // that the widest row (a bold identifier) ends clear of the border.
        GrowBoxTo(handle, body.cx + 2 * MetricEntry(m_pDoc, DrawingMetrics::BodyInset), -1);
        // A title band of 20 and rows of 100 need 125. With HauteurTouteRubriqueEntite the box is
        // given all of it; during an edit with an automatic maximum of 90 it is given 90;
        // otherwise the rows do not influence the height.
        const int content = TitleHeight() + body.cy + 5;
        if (s.HauteurTouteRubriqueEntite) {
            GrowBoxTo(handle, -1, content);
        } else if (view && view->m_bEditionEnCours && m_nHauteurContenu < s.HauteurAutoMaximumEntite) {
            // After an edit the box follows its content, up to the automatic maximum.
            GrowBoxTo(handle, -1, std::min(content, int(s.HauteurAutoMaximumEntite)));
        }
    }
    // Crossed edges collapse to an empty extent at the left or top edge instead of being swapped.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
}

void CDrawEntite::OnDisplayChanged(ViewContext* view, int handle)
{
    // The size is settled first, then the layout that depends on it is dropped, and the scroll
    // position is clamped last, against the final box.
    EnsureMinimumSize(view, handle);
    ResetBoxLayout(*this);
    if (m_pCorps)
        m_pCorps->ClampScroll();
}

bool CDrawEntite::IntersectsRect(const CRect& rect, ViewContext* view, int*)
{
    CRect r = rect;
    r.NormalizeRect();
    CRect d = GetDrawnBox(view);
    d.NormalizeRect();
    // An empty rectangle intersects nothing, so a box without width or height is given one unit to
    // remain selectable.
    if (d.Width() == 0)
        d.right = d.left + 1;
    if (d.Height() == 0)
        d.bottom = d.top + 1;
    CRect overlap;
    return overlap.IntersectRect(d, r);
}

bool CDrawEntite::GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow)
{
    int offset = 0;
    // In the MCD a link may have to stop at the edge of the shadow. The extra 1 matches the offset
    // DrawObject gives the shadow.
    if (shadow && PresentationOfView(view) == PRESENTATION_MCD && m_pDoc)
        offset = m_pDoc->m_settings.EpaisseurOmbreEntite + 1;
    return IntersectLineRoundRect(inner, outer, GetDrawnBox(view), 0, 0, offset, out);
}

// Returns the squared distance to the stored box, and 0 for a point inside it. For a box from
// (0,0) to (100,50), the point (103,54) is clamped to (100,50) and gives 9 + 16 = 25.
int CDrawEntite::DistanceTo(const CPoint& point, ViewContext*)
{
    CRect box = m_rcEntite;
    // std::clamp requires its lower bound not to exceed the upper one, so the edges must be in
    // order.
    box.NormalizeRect();
    const std::int64_t x = std::clamp(point.x, box.left, box.right);
    const std::int64_t y = std::clamp(point.y, box.top, box.bottom);
    return SaturatedSquareSum(point.x - x, point.y - y);
}

// The result is snapped, so it can differ slightly from the exact middle of the box.
CPoint CDrawEntite::GetCentre(ViewContext*) { return SnapPointToGrid(m_pDoc, m_rcEntite.CenterPoint()); }

// Computes where a text is attached, for each presentation, from the stored box less the margins.
// It starts from the bottom of the title band, held inside a box that is lower than the band.
int CDrawEntite::CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    const CRect& box = m_rcEntite;
    CPoint p(box.CenterPoint().x, std::min(box.top + TitleHeight(), box.bottom));
    switch (textKind) {
    case 0: // title: the middle of the title band
        // For a box whose top is 100 and a title band of 20, p.y arrives as 120 and becomes 110.
        p.y = std::min((box.top + p.y) / 2, box.bottom);
        for (int presentation : {PRESENTATION_MCD, PRESENTATION_UML, PRESENTATION_MLD}) {
            const TextMargins m = GetTextMargins(view, presentation, true);
            const CPoint q(p.x, p.y - m.top);
            anchors[std::size_t(TextAnchorIndex(presentation, true))] = q;
            anchors[std::size_t(TextAnchorIndex(presentation, false))] = q;
        }
        break;
    case 1: // body: anchored at its top-left corner
        p.x = box.left + MetricEntry(m_pDoc, DrawingMetrics::BodyInset);
        for (int presentation : {PRESENTATION_MCD, PRESENTATION_UML, PRESENTATION_MLD}) {
            for (bool types : {true, false}) {
                const TextMargins m = GetTextMargins(view, presentation, types);
                anchors[std::size_t(TextAnchorIndex(presentation, types))] = CPoint(p.x - m.left, p.y - m.top);
            }
        }
        alignments.fill(0);
        break;
    // Other texts get an anchor for the MCD only; the remaining entries keep what the caller put
    // there.
    default:
        anchors[std::size_t(TextAnchorIndex(PRESENTATION_MCD, true))] = p;
        anchors[std::size_t(TextAnchorIndex(PRESENTATION_MCD, false))] = p;
        break;
    }
    return 0;
}

// ---- Selection, identity ----------------------------------------------------------------

bool CDrawEntite::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

bool CDrawEntite::IsSelectable(ViewContext* view)
{
    // A fictive entity is not drawn in the MLD, so it must not be selectable there either.
    if (view && view->m_bMLD && m_bFictive)
        return false;
    return IsInActiveView(view) && IsShownInMld(view);
}

// Does not look at m_bFictive: Draw makes that test itself for the MLD.
bool CDrawEntite::IsVisible(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }

bool CDrawEntite::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from)
{
    // A selection spreading over links and texts does not take entities with it.
    if (!origin || !from)
        return true;
    return from->m_nKind == DrawKind::Entite;
}

bool CDrawEntite::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other)
{
    // Only a direct request removes an entity, never another element's removal.
    return other == nullptr;
}

int CDrawEntite::GetType() const { return DrawType::Entite; }
QString CDrawEntite::GetName() { return FirstTitleLine(this); }

// Makes a new clone only: a given target is refused with null. The list takes ownership, and the
// returned pointer stays valid because moving the unique_ptr does not move the object. The clone
// gets its document before the base members are copied.
CDrawObj* CDrawEntite::CopyTo(CDrawObj* target, CloneList& list)
{
    if (target)
        return nullptr;
    std::unique_ptr<CDrawEntite> made = CreateEmpty();
    CDrawEntite* copy = made.get();
    copy->m_pDoc = m_pDoc;
    list.push_back(std::move(made));
    CopyBaseTo(copy, list);
    copy->m_bFictive = m_bFictive;
    copy->m_bModeleExterne = m_bModeleExterne;
    return copy;
}

// The height left for the rows, or -1 when no limit applies, either because all rows must show or
// because there is no document. A box of 100 with a title band of 20 leaves 75 when the inset of 5
// is not scaled.
int CDrawEntite::GetBodyHeight()
{
    if (!m_pDoc || m_pDoc->m_settings.HauteurTouteRubriqueEntite)
        return -1;
    return m_rcEntite.Height() - TitleHeight() - ExportScaled(m_pDoc, 5);
}

int CDrawEntite::GetBodyWidth()
{
    if (!m_pDoc || m_pDoc->m_settings.HauteurTouteRubriqueEntite)
        return -1;
    return m_rcEntite.Width() - ExportScaled(m_pDoc, 8);
}

// The result says whether the double click was handled, not whether anything changed: cancelling
// the dialog also returns true. Without a view the selection is not examined.
bool CDrawEntite::OnDoubleClick(ViewContext* view, const CPoint&)
{
    // The dialog edits entities; a selection holding other elements (texts aside) is not
    // for it.
    if (view) {
        for (const CDrawObj* e : view->m_lstSelection) {
            const int type = e->GetType();
            if (type != DrawType::Texte && !(type & DrawType::Entite))
                return false;
        }
    }
    DialogService* dialogs = m_pDoc ? m_pDoc->Services().dialogs : nullptr;
    if (!dialogs)
        return false;
    if (dialogs->EditColoursAndViews(view, this, DrawType::Entite, kColoursDialogTemplate)) {
        CZizarirDoc* doc = m_pDoc;
        // The whole document is refreshed, not just this entity. Layouts and caches are dropped
        // before RecalcObjects, which would otherwise work from outdated ones, and the views are
        // updated after it.
        for (CDrawObj* e : doc->m_objets)
            e->ResetLayoutCache(true);
        doc->SetModifiedFlag();
        if (view)
            view->InvalidateAllElements();
        for (CDrawObj* e : doc->m_objets)
            e->InvalidateCaches();
        doc->RecalcObjects(view);
        doc->UpdateAllViews();
        if (view)
            doc->RequestCommit(CZizarirDoc::Commit::Regenerate);
    }
    return true;
}

// Despite its name it records the height of the title band and rows together, by the formula
// EnsureMinimumSize uses for its content. That method compares the stored value with the automatic
// maximum. Without a body it is 0.
void CDrawEntite::UpdateTitleHeight(ViewContext* view)
{
    m_nHauteurContenu = 0;
    if (m_pCorps)
        m_nHauteurContenu = TitleHeight() + MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, false).cy + 5;
}

// The box is saved with the pens because ScalePenWidths changes both. There is a single saved
// copy, so a second save before the restore replaces the first.
void CDrawEntite::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    m_rcSauve = m_rcEntite;
}

void CDrawEntite::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    // Taken from the saved copy rather than scaled back, so rounding in ScaleSize leaves no trace.
    m_rcEntite = m_rcSauve;
    ResetBoxLayout(*this);
}

void CDrawEntite::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    m_rcEntite = ScaleSize(m_rcEntite, factor);
    ResetBoxLayout(*this);
}

bool CDrawEntite::IsInLogicalModel() { return m_bChaine == 0; }

// m_bDerive simply mirrors m_bModeleExterne, so a value set elsewhere is overwritten here.
void CDrawEntite::UpdateViewMembership() { m_bDerive = m_bModeleExterne ? 1 : 0; }

void CDrawEntite::AppendCheckedState(QList<int>& state) const
{
    CDrawObj::AppendCheckedState(state);
    state << m_bFictive;
}

// The caches are dropped together because each depends on the links around the entity, and the CIF
// list also on the validity of the CIFs. A new link cache has to be reset here too.
void CDrawEntite::InvalidateCaches()
{
    m_cacheLiens.Reset();
    m_cacheLiensAssociation.Reset();
    m_cacheLiensHeritage.Reset();
    m_cacheLiensCif.Reset();
    m_cacheLiensCifTous.Reset();
}

// ---- Drawing ----------------------------------------------------------------------------

void CDrawEntite::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!IsVisible(view) || !m_pDoc)
        return;
    const int presentation = PresentationOfView(view);
    // Only the MCD draws shadows.
    if (shadow && presentation != PRESENTATION_MCD)
        return;
    if (presentation == PRESENTATION_MLD && m_bFictive)
        return;
    // The cheapest way out comes before any brush or pen is made: nothing is drawn when the
    // entity's rectangle lies outside the area being painted.
    if (!IsRectVisible(dc, GetRect(view)))
        return;
    CDrawObj::Draw(view, dc, shadow);
    const ModelSettings& s = m_pDoc->m_settings;
    int width = s.EpaisseurContourEntite;
    if (presentation == PRESENTATION_UML) {
        // UML outlines use the shadow colour and are one unit wider than the setting, so a width
        // of 1 is drawn as 2.
        m_logpen.lopnColor = s.CouleurOmbreEntite;
        width += 1;
    }
    m_logpen.lopnWidth = {width, width};
    DrawObject(view, dc, presentation == PRESENTATION_MCD && shadow);
}

// Runs once for the shadow and once for the box. The shadow pass only fills a shifted rectangle
// and returns before any line is drawn.
void CDrawEntite::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    if (shadow && m_nOmbre <= 0)
        return;
    GdiBrush fill;
    if (!CreateFillBrush(view, dc, fill, shadow))
        return;
    const int presentation = PresentationOfView(view);
    GdiBrush fill2;
    bool twoFills = false;
    // A separate body colour exists only in the MCD and only when it differs from the title
    // colour; otherwise one fill covers the whole box.
    if (presentation == PRESENTATION_MCD && m_logbrush2.lbColor != m_logbrush.lbColor) {
        if (!CreateFill2Brush(view, dc, fill2, shadow))
            return;
        twoFills = true;
    }

    CRect d = GetDrawnBox(view);
    if (shadow)
        d.OffsetRect(m_nOmbre + 1, m_nOmbre + 1);
    // The separator is held inside the box when the box is lower than its title band.
    const int y = std::min(d.top + TitleHeight(), d.bottom);
    if (twoFills && !shadow) {
        dc.FillRect(CRect(d.left, d.top, d.right, y), fill);
        dc.FillRect(CRect(d.left, y, d.right, d.bottom), fill2);
    } else {
        dc.FillRect(d, fill);
    }
    if (shadow)
        return;

    GdiPen pen;
    if (!CreateOutlinePen(view, dc, pen, false))
        return;
    const GdiPen previous = dc.SelectPen(pen);
    BeginEmphasis(view, dc, false);
    // Four separate edges; the bottom one also covers the bottom-right corner.
    dc.MoveTo(d.left, d.top);
    dc.LineTo(d.right, d.top);
    dc.MoveTo(d.left, d.bottom);
    // As in GDI, a line stops before its end point, hence the extra unit: with a right edge at 110
    // the line is drawn to 111 so that 110 is painted.
    dc.LineTo(d.right + 1, d.bottom);
    dc.MoveTo(d.right, d.top);
    dc.LineTo(d.right, d.bottom);
    dc.MoveTo(d.left, d.top);
    dc.LineTo(d.left, d.bottom);
    // The emphasis covers the outer edges only; the inner separators below are drawn with the
    // plain pen.
    EndEmphasis(dc);
    dc.MoveTo(d.left, y);
    dc.LineTo(d.right, y);
    if (presentation == PRESENTATION_UML && !m_pDoc->m_settings.AffichageUMLSimplifie) {
        // The third compartment has the height that GetTextMargins adds at the bottom under the
        // same condition; changing one without the other would run the line through the rows.
        const int third = d.bottom - m_pDoc->m_settings.HauteurTitreEntite;
        dc.MoveTo(d.left, third);
        dc.LineTo(d.right, third);
    }
    // The previous pen goes back before the local one is destroyed at the end of the method.
    dc.SelectPen(previous);
}

// ---- Texts ------------------------------------------------------------------------------

QString CDrawEntite::TransformTitleLine(const QString& line)
{
    // Masking characters are removed first, so a line made only of them stays empty instead of
    // becoming a pair of parentheses. A fictive entity CLIENT is shown as (CLIENT).
    const QString name = RemoveMaskingCharacters(line, MaskingCharacters(m_pDoc));
    if (!name.isEmpty() && m_bFictive)
        return QLatin1Char('(') + name + QLatin1Char(')');
    return name;
}

void CDrawEntite::TransformName(QString& line) { line = TransformTitleLine(line); }

void CDrawEntite::GetTextLayout(ViewContext* view, bool, bool uml, bool mld, bool types, CSize& margin1,
                                CSize& margin2)
{
    // With a view, the presentation and types come from the view and the flags are ignored.
    // Without one the flags decide, and uml wins over mld when both are set.
    const TextMargins m = view ? GetViewTextMargins(view)
                               : GetTextMargins(nullptr, uml ? PRESENTATION_UML : (mld ? PRESENTATION_MLD : PRESENTATION_MCD),
                                                types);
    margin1 = CSize(m.left, m.top);
    margin2 = CSize(m.right, m.bottom);
}

bool CDrawEntite::IsFictive() { return m_bFictive != 0; }

QString CDrawEntite::GetShortLabel(CUnParametre* attribute)
{
    return attribute ? RemoveMaskingCharacters(attribute->strNom, MaskingCharacters(m_pDoc)) : QString();
}

// What is shown beside an attribute depends on NatureType: 0 gives the SQL type, 1 gives
// strAutreIndex for unique or identifying attributes, and other values give nothing. An active MLD
// view shows the SQL type whatever the setting.
QString CDrawEntite::GetAttributeSqlType(CUnParametre* attribute)
{
    if (!attribute || attribute->strNom.isEmpty() || !m_pDoc)
        return QString();
    const ModelSettings& s = m_pDoc->m_settings;
    const ViewContext* active = m_pDoc->GetActiveView();
    if ((active && active->m_bMLD) || s.NatureType == 0)
        return AttributeSqlType(m_pDoc, *attribute, false);
    if (s.NatureType == 1)
        return (attribute->bUnique || attribute->bIdentifiant) ? attribute->strAutreIndex : QString();
    return QString();
}

QString CDrawEntite::GetAttributeDisplayName(CUnParametre* attribute)
{
    return GetAttributeDisplayName(attribute, QString(), QString(), false);
}

QString CDrawEntite::GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role,
                                             bool rename)
{
    return attribute ? AttributeColumnName(this, *attribute, mask, role, rename) : QString();
}

QString CDrawEntite::FormatAttribute(CUnParametre* attribute) { return FormatAttribute(attribute, false); }

QString CDrawEntite::FormatAttribute(CUnParametre* attribute, bool receivedKey)
{
    return GetSqlTypeRubrique(attribute, receivedKey);
}

QString CDrawEntite::GetSqlTypeRubrique(CUnParametre* attribute, bool receivedKey)
{
    return attribute ? AttributeSqlType(m_pDoc, *attribute, receivedKey) : QString();
}

QString CDrawEntite::GetLogicalName(int)
{
    if (!m_pTitre || m_pTitre->lstLignes.isEmpty())
        return QString();
    const bool simplified = m_pDoc && m_pDoc->m_settings.AffichageUMLSimplifie;
    // Only the first title line is used, and the prefix is left out in the simplified UML display.
    return (simplified ? QString() : PLUS_PREFIX) + TransformTitleLine(m_pTitre->lstLignes.first());
}

QString CDrawEntite::GetLogicalTitle(int sql) { return LogicalTitleOf(this, sql != 0, m_bModeleExterne != 0, &m_sqlTitle); }

QString CDrawEntite::GetSqlCommentBlock()
{
    // Without a document the comment style falls back to 0.
    return GetSqlCommentBlock(m_pDoc ? m_pDoc->m_settings.CommentaireDansScript : 0);
}

QString CDrawEntite::GetSqlCommentBlock(int style) { return SqlCommentBlock(m_pCommentaire, style); }

QString CDrawEntite::GetSqlCommentLine(CUnParametre* attribute)
{
    return GetSqlCommentLine(attribute, m_pDoc ? m_pDoc->m_settings.CommentaireDansScript : 0);
}

QString CDrawEntite::GetSqlCommentLine(CUnParametre* attribute, int style) { return SqlCommentLine(attribute, style); }

QString CDrawEntite::GetLabel(CUnParametre* attribute, int& flag)
{
    // The flag is an output that is always cleared here, so callers need not initialise it.
    flag = 0;
    const bool simplified = m_pDoc && m_pDoc->m_settings.AffichageUMLSimplifie;
    return (simplified ? QString() : PLUS_PREFIX) + GetShortLabel(attribute);
}

QString CDrawEntite::GetAltLabel(CUnParametre* attribute, int& flag)
{
    flag = 0;
    return GetAttributeDisplayName(attribute, QString(), QString(), false);
}
