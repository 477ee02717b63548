/*
 * Keeps, edits and draws a free polyline whose vertices are separate elements joined by previous
 * and next pointers. Each vertex owns its point and the piece arriving from the previous vertex,
 * so boxes and hit tests are computed piece by piece, with the first vertex having no piece.
 * Drawing is the exception: the last vertex walks back through the chain, gathers the points and
 * paints the whole line with its own attributes. Moving a vertex must therefore also refresh its
 * successor's cached layout. During an export, widths and free points are saved, scaled, then
 * restored.
 */
#include "shapes/draw_trait.h"

#include <QBrush>
#include <QPen>

#include <algorithm>

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "common/pen_helpers.h"
#include "common/polyligne.h"
#include "model/element_geometry.h"
#include "model/model_settings.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "platform/gdi_qt.h"
#include "model/chain_walk.h"

namespace {

// Fields that older files lack.
constexpr int kFirstVersionWithArrowHead = 8;
constexpr int kFirstVersionWithSmoothing = 12;

// Drawing metrics: the small arrow head's length (its width, then the medium and large
// heads follow), and the margin of a line piece in its bounding box.
constexpr int kMetricArrowLength = 6;
constexpr int kMetricLineMargin = 23;

// Half the side of the square tested around a vertex: a vertex at (100, 100) is tested over 94 to
// 106 on both axes.
constexpr int kHitHalfSquare = 6;
constexpr double kHitTolerance = 5.0;

bool IsLineKind(int kind) { return kind == DrawKind::Trait || kind == DrawKind::Fleche; }

} // namespace

CSize ArrowHeadSize(const CZizarirDoc* doc, int size, int shape)
{
    // Keeps the metric index within the three length and width pairs; a zero size comes back for
    // other codes.
    if (size < 0 || size > 2)
        return CSize(0, 0);
    // Each size takes two consecutive entries: size 1 reads the length at 6 + 2 = 8 and the width
    // at 9.
    const int length = MetricEntry(doc, kMetricArrowLength + 2 * size);
    const int width = MetricEntry(doc, kMetricArrowLength + 2 * size + 1);
    // The shape widens the head without lengthening it: a width entry of 10 with shape 50 gives
    // int(1.5 × 10) = 15. The result is truncated, not rounded.
    return CSize(length, int((shape / 100.0 + 1.0) * width));
}

// ---- Construction -----------------------------------------------------------------------

CDrawTrait::CDrawTrait() { m_nKind = DrawKind::Trait; }

CDrawTrait::CDrawTrait(CZizarirDoc* doc)
    : CDrawObj(doc, DrawKind::Trait)
{
    // Without a document the member initialisers stand: width 1, solid style, no smoothing.
    if (!doc)
        return;
    const ModelSettings& s = doc->m_settings;
    nEpaisseur = s.TraitEpaisseur;
    nStyle = s.TraitStyle;
    bLissage = s.TraitLissageCassure;
    // The working pen and the three presentation pens start alike, so the line has the same colour
    // whichever presentation is shown.
    for (LOGPEN* pen : {&m_logpen, &m_logpenMCD, &m_logpenUML, &m_logpenMLD})
        pen->lopnColor = s.TraitCouleur;
    m_bCouleurDoc.fill(0);
    // Bit 0 is cleared from the active view's mask, so a mask of 7 becomes 6. Without an active
    // view the mask stays as the base constructor left it.
    if (ViewContext* view = doc->GetActiveView())
        m_nMasqueVues = view->m_nMasqueVues & ~1;
}

CDrawTrait::~CDrawTrait() = default;

// ---- Records ----------------------------------------------------------------------------

void CDrawTrait::Serialize(Archive& ar)
{
    // The base record comes first in both directions; the fields after it must be written and read
    // in the same order, since nothing in the stream names them.
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << qint32(nEpaisseur) << qint32(nStyle) << qint32(nTailleFleche) << qint32(nFormeFleche)
           << qint32(bLissage);
        return;
    }
    // A file version of zero or less counts as the current one, so all the fields are then
    // expected in the stream.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    nEpaisseur = ar.ReadInt();
    nStyle = ar.ReadInt();
    // For an older record nothing may be consumed here, or every later read would be shifted; the
    // fields keep their initial value of 0.
    if (version >= kFirstVersionWithArrowHead) {
        nTailleFleche = ar.ReadInt();
        nFormeFleche = ar.ReadInt();
    }
    if (version >= kFirstVersionWithSmoothing)
        bLissage = ar.ReadInt();
    // The qualified name bypasses virtual dispatch, so an override in a derived class does not run
    // while this part of the record is being read.
    CDrawTrait::NoteRecordRead();
}

void CDrawTrait::NoteRecordRead()
{
    // New line names are numbered from the line counter: never below a loaded vertex.
    if (m_pDoc) {
        int& counter = m_pDoc->m_compteurs[CZizarirDoc::CompteurTrait];
        // Taking the maximum makes the load order irrelevant: ids 9 then 4 leave a counter that
        // started at 0 on 9.
        counter = std::max(counter, m_nId);
    }
}

void CDrawTrait::SerializeLinks(Archive& ar)
{
    CDrawObj::SerializeLinks(ar);
    rattach.Serialize(ar);
}

// Copies pens, fills, widths and arrow settings, but neither the point nor the chain pointers,
// which stay those of the receiving vertex.
void CDrawTrait::CopyLookTo(CDrawTrait& other) const
{
    other.m_logpen = m_logpen;
    other.m_logpenMCD = m_logpenMCD;
    other.m_logpenUML = m_logpenUML;
    other.m_logpenMLD = m_logpenMLD;
    other.m_logbrush = m_logbrush;
    other.m_logbrush2 = m_logbrush2;
    other.m_logbrushMCD = m_logbrushMCD;
    other.m_logbrush2MCD = m_logbrush2MCD;
    other.m_logbrushUML = m_logbrushUML;
    other.m_logbrush2UML = m_logbrush2UML;
    other.m_logbrushMLD = m_logbrushMLD;
    other.m_logbrush2MLD = m_logbrush2MLD;
    other.m_bCouleurDoc = m_bCouleurDoc;
    other.nEpaisseur = nEpaisseur;
    other.nStyle = nStyle;
    other.nTailleFleche = nTailleFleche;
    other.nFormeFleche = nFormeFleche;
}

CDrawObj* CDrawTrait::CopyTo(CDrawObj* target, CloneList& list)
{
    // A vertex is cloned only into an object made here; a caller that already supplies a target
    // gets null and nothing is copied.
    if (target)
        return nullptr;
    CDrawTrait* copy = MakeClone<CDrawTrait>(list);
    CopyVertexTo(*copy);
    return copy;
}

void CDrawTrait::CopyVertexTo(CDrawTrait& copy) const
{
    copy.rattach.nAncre = rattach.nAncre;
    copy.rattach.pt = rattach.pt;
    copy.nEpaisseur = nEpaisseur;
    copy.nStyle = nStyle;
    copy.nTailleFleche = nTailleFleche;
    copy.nFormeFleche = nFormeFleche;
}

// ---- Chain ------------------------------------------------------------------------------

CDrawObj* CDrawTrait::GetHead() const { return ChainHead(const_cast<CDrawTrait*>(this)); }
CDrawObj* CDrawTrait::GetTail() const { return ChainTail(const_cast<CDrawTrait*>(this)); }
CDrawObj* CDrawTrait::GetChainHead() { return GetHead(); }
// Texts are looked up on the head, so every vertex of a line answers with the same title, body and
// comment.
CDrawTexte* CDrawTrait::GetTitleText() const { return GetHead()->m_pTitre; }
CDrawTexte* CDrawTrait::GetBodyText() const { return GetHead()->m_pCorps; }
CDrawTexte* CDrawTrait::GetCommentText() const { return GetHead()->m_pCommentaire; }
QString CDrawTrait::GetCommentString() { return QString(); }

bool CDrawTrait::IsInSelection(ViewContext* view)
{
    if (!view)
        return false;
    // The counter bounds the walk, so a chain that loops back on itself still ends.
    int guard = 0;
    for (CDrawObj* n = GetHead(); n && guard < kMaxChainLength; n = n->m_pSuivant, ++guard)
        if (view->IsSelected(n))
            return true;
    return false;
}

void CDrawTrait::CollectForCopy(ViewContext* view) { CollectChainForCopy(*this, view); }

bool CDrawTrait::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from)
{
    return LinkFollowsLinkedSelection(origin, from);
}

// The direction is ignored: the walk goes towards the head, and on the head itself nothing
// happens.
void CDrawTrait::SelectChainNeighbour(ViewContext* view, int)
{
    CDrawObj* previous = m_pPrecedent;
    if (!view || !previous)
        return;
    // The membership test keeps the previous vertex from being appended twice; it must also accept
    // the linked selection before it joins.
    if (!view->IsSelected(previous) && previous->AcceptsLinkedSelection(view, nullptr, nullptr)) {
        view->m_lstSelection.append(previous);
        previous->SelectWithLinked(view, previous);
        view->InvalidateAllElements();
    }
    previous->SelectWithLinked(view, this);
}

CDrawObj* CDrawTrait::GetChainNeighbour(int) { return m_pPrecedent; }
bool CDrawTrait::IsSingleSegment() { return !m_pPrecedent && !m_pSuivant; }

// Answers false when the other element is itself a line or an arrow, and true for a null one.
bool CDrawTrait::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other)
{
    return !(other && IsLineKind(other->m_nKind));
}

// ---- Drawing ----------------------------------------------------------------------------

void CDrawTrait::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    // A vertex with a successor leaves the drawing to the tail, and a lone vertex has no piece to
    // draw.
    if (shadow || m_pSuivant || !m_pPrecedent || !IsVisible(view))
        return;
    bool shown = false;
    int guard = 0;
    // One visible piece is enough, because the tail may lie outside the clip while an earlier
    // piece crosses it.
    for (CDrawObj* n = this; n && !shown && guard < kMaxChainLength; n = n->m_pPrecedent, ++guard)
        shown = IsRectVisible(dc, n->GetRect(view));
    if (!shown)
        return;

    CDrawObj::Draw(view, dc, shadow);
    m_logpen.lopnWidth.x = nEpaisseur;
    const int dashUnit = MetricEntry(m_pDoc, DrawingMetrics::DashUnit);
    const float smoothDash = float(DocumentMetrics(m_pDoc).floatMetric);
    const std::uint32_t style = PenStyleOfLineStyle(nStyle);
    // The colour is read after the base Draw has run. Keep that order: the colour setters write
    // the three presentation pens, not this working pen.
    const COLORREF colour = m_logpen.lopnColor;
    GdiPen gdiPen;
    QPen linePen;
    QPen marksPen;
    // Emphasis changes only the line's pen, to red and width 3; the marks pen keeps the real width
    // and colour. If either pen cannot be made, nothing is painted.
    if (!CreateStylePen(gdiPen, style, m_bEmphase ? 3 : nEpaisseur, m_bEmphase ? RGB(255, 0, 0) : colour, dashUnit,
                        &linePen, smoothDash)
        || !CreateStylePen(gdiPen, style, nEpaisseur, colour, dashUnit, &marksPen, smoothDash))
        return;
    const QBrush fill(colorFromColorref(colour));

    // From the end point back to the start point.
    std::vector<CPoint> points;
    guard = 0;
    // The tail's point lands at index 0 and the head's at the end; the arrow mark below relies on
    // this order.
    for (CDrawObj* n = this; n && guard < kMaxChainLength; n = n->m_pPrecedent, ++guard)
        points.push_back(n->GetLinkPoint(view));
    CPolyligne poly;
    poly.nCassureArrondie = m_pDoc ? m_pDoc->m_settings.CassureArrondie : 0;
    const std::size_t count = points.size();
    // Smoothing needs at least one bend, hence three points. Otherwise n points give n − 1
    // straight segments, and a single point gives none.
    if (!bLissage || count <= 2) {
        for (std::size_t i = 0; i + 1 < count; ++i)
            poly.AddSegment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, 1, 1);
    } else {
        // Each bend pulls a curve that runs through the middles of the pieces.
        auto middle = [](CPoint a, CPoint b) { return QPointF((a.x + b.x) / 2, (a.y + b.y) / 2); };
        // One curve per bend, which serves as both control points. With four points P0 to P3, the
        // first curve runs from P0 to the middle of P1 and P2, and the second from there to P3.
        // Sharing that middle is what keeps the line unbroken.
        for (std::size_t i = 1; i + 1 < count; ++i) {
            const QPointF from = i == 1 ? points[0].toQPointF() : middle(points[i - 1], points[i]);
            const QPointF to = i + 2 == count ? points[count - 1].toQPointF() : middle(points[i], points[i + 1]);
            const QPointF bend = points[i].toQPointF();
            poly.AddBezier(from, bend, bend, to, 7);
        }
    }
    if (m_nKind == DrawKind::Fleche) {
        // Shape −1 stands for the document's setting and is replaced before the size is computed,
        // since the size formula would take it as a percentage.
        const int shape = nFormeFleche == -1 && m_pDoc ? m_pDoc->m_settings.FormeFleche : nFormeFleche;
        const CSize head = ArrowHeadSize(m_pDoc, nTailleFleche, shape);
        MarqueExtremite& mark = poly.marques[0];
        mark.nType = 1;
        // The front point is the tail's, so the arrow sits at the end of the line, whichever way
        // it was drawn.
        mark.ptExtremite = points.front();
        mark.nRayon = head.cx;
        mark.nLongueurFleche = head.cx;
        mark.nLargeurFleche = head.cy;
        mark.nAngleFleche = shape;
    }
    poly.bModifie = 1;
    poly.Draw(dc, linePen, marksPen, fill);
}

// ---- Geometry ---------------------------------------------------------------------------

void CDrawTrait::MoveBy(const CSize& offset, ViewContext* view)
{
    rattach.pt += offset;
    ResetLayoutCache(false);
    // The successor's box starts at this vertex's point, so its cached layout goes stale as well.
    if (m_pSuivant)
        m_pSuivant->ResetLayoutCache(false);
    CDrawObj::MoveBy(offset, view);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawTrait::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    // With a single handle, the handle number does not matter here: the vertex simply jumps to the
    // given point.
    rattach.pt = point;
    ResetLayoutCache(false);
    if (m_pSuivant)
        m_pSuivant->ResetLayoutCache(false);
    CDrawObj::MoveHandleTo(handle, point, view);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

bool CDrawTrait::IsSelectable(ViewContext* view) { return IsVisible(view); }

bool CDrawTrait::IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit)
{
    CRect r = rect;
    // Works on a copy with ordered edges, so a selection rectangle dragged up or to the left is
    // tested correctly.
    r.NormalizeRect();
    auto squareMeets = [&r](const CPoint& p) {
        CRect met;
        return met.IntersectRect(
            CRect(p.x - kHitHalfSquare, p.y - kHitHalfSquare, p.x + kHitHalfSquare, p.y + kHitHalfSquare), r);
    };
    const CPoint to = GetLinkPoint(view);
    if (squareMeets(to))
        return true;
    if (!m_pPrecedent)
        return false;
    const CPoint from = m_pPrecedent->GetLinkPoint(view);
    // Near the previous vertex this piece gives way, so that a click there picks that vertex
    // instead of both.
    if (squareMeets(from))
        return false;
    CPoint crossing;
    bool met = ClipSegmentToRect(from, to, r, crossing);
    // Also accepts a line passing close to a corner without crossing the rectangle: a distance of
    // 4 is a hit, exactly 5 is not. This makes a tiny click rectangle usable.
    for (const CPoint corner : {r.TopLeft(), CPoint(r.right, r.top), r.BottomRight(), CPoint(r.left, r.bottom)})
        met = met || DistancePointSegment(corner.x, corner.y, from.x, from.y, to.x, to.y).distance < kHitTolerance;
    if (met && segmentHit)
        *segmentHit = 1;
    return met;
}

int CDrawTrait::GetHandleCount() { return 1; }
CPoint CDrawTrait::GetHandle(int) { return rattach.pt; }
QString CDrawTrait::GetHandleCursor(int) { return QStringLiteral("IDC_SIZENESW"); }

void CDrawTrait::CalcRects(ViewContext* view, RectSet& rects)
{
    if (!m_pPrecedent) {
        // The head has no incoming piece, so all its rectangles take the empty sentinel instead of
        // a box around its point.
        rects.fill(EmptySentinelRect());
        return;
    }
    CRect box(m_pPrecedent->GetLinkPoint(view), GetLinkPoint(view));
    // Edges are ordered before the margin is added, or an inverted box would shrink. Points (50,
    // 80) and (20, 30) with a metric of 10, hence a margin of 15, give left 5, top 15, right 65,
    // bottom 95.
    box.NormalizeRect();
    const int margin = MetricEntry(m_pDoc, kMetricLineMargin) + 5;
    box.InflateRect(margin, margin);
    rects.fill(box);
}

void CDrawTrait::CalcVisibleRects(ViewContext* view, RectSet& rects) { CalcRects(view, rects); }

CPoint CDrawTrait::GetCentre(ViewContext*) { return rattach.pt; }
CPoint CDrawTrait::GetLinkPoint(ViewContext*) { return rattach.pt; }

int CDrawTrait::CalcSize(ViewContext*, int, TextAlignments&, TextAnchors& anchors, CDrawObj*)
{
    anchors.fill(CPoint(UNSET_COORD, UNSET_COORD));
    return 0;
}

bool CDrawTrait::IsLinkable() { return true; }
bool CDrawTrait::IsShownWithIllustrations(ViewContext* view) { return !view || view->m_bAfficherTitre; }
bool CDrawTrait::IsShownInView(ViewContext* view) { return IsShownWithIllustrations(view); }

bool CDrawTrait::IsVisible(ViewContext* view)
{
    // Drawing and selection both go through this test, so a hidden line cannot be picked either.
    return IsShownWithIllustrations(view) && IsInActiveView(view) && IsShownInMld(view);
}

// ---- Colours, identity, export ----------------------------------------------------------

void CDrawTrait::SetPenColour(ViewContext*, COLORREF colour)
{
    for (LOGPEN* pen : {&m_logpenMCD, &m_logpenUML, &m_logpenMLD})
        pen->lopnColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawTrait::SetFillColour(ViewContext*, COLORREF colour)
{
    for (LOGBRUSH* fill : {&m_logbrushMCD, &m_logbrushUML, &m_logbrushMLD})
        fill->lbColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawTrait::SetFill2Colour(ViewContext*, COLORREF colour)
{
    for (LOGBRUSH* fill : {&m_logbrush2MCD, &m_logbrush2UML, &m_logbrush2MLD})
        fill->lbColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

int CDrawTrait::GetType() const { return DrawType::Trait; }

// Must run before ScalePenWidths, which overwrites the width and point in place; RestorePenWidths
// then puts back exactly these values, free of rounding. The point is kept for a free vertex only,
// anchor number 0, and all three methods share that condition.
void CDrawTrait::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    if (!rattach.nAncre)
        rattachSauve.pt = rattach.pt;
    nEpaisseurSauvee = nEpaisseur;
}

void CDrawTrait::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    if (!rattach.nAncre)
        rattach.pt = rattachSauve.pt;
    nEpaisseur = nEpaisseurSauvee;
}

void CDrawTrait::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    if (!rattach.nAncre)
        rattach.pt = ScaleSize(rattach.pt, factor);
    nEpaisseur = ScaleSize(nEpaisseur, factor);
}
