// Drawing of links: which presentation shows a chain, its end markers, the path cut at the
// outlines of its end elements (through the partner leg of a merged pair), smoothing, the
// label clip and the label anchors; the context menu's entries.
#include <QBrush>
#include <QPen>

#include <vector>

#include "common/pen_helpers.h"
#include "common/polyligne.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "platform/gdi_qt.h"
#include "mcd/draw_arc.h"
#include "mcd/leg_items.h"

namespace {

// Upper bound on the nodes gathered for one path, so that a chain linked back on itself cannot
// make the walk endless.
constexpr int kMaxChain = 1000000;

// Drawing metrics of the end markers (sizes at 100 %, scaled with an export).
constexpr int kMetricCrowsFoot = 5;
constexpr int kMetricArrowLength = 6; // small length; width, then medium and large follow
constexpr int kMetricDiamondLength = 12;
constexpr int kMetricDiamondWidth = 13;
constexpr int kMetricTriangleLength = 24;
constexpr int kMetricTriangleWidth = 25;

CDrawArc* AsArc(CDrawObj* e) { return dynamic_cast<CDrawArc*>(e); }

// The next node of the drawn path going from the tail towards the other end: the previous
// node, and at the head of a chain the continuation of the merged path in the presentation.
CDrawObj* PathStep(CDrawObj* node, int presentation)
{
    if (node->m_pPrecedent)
        return node->m_pPrecedent;
    CDrawArc* arc = AsArc(node);
    if (!arc)
        return nullptr;
    if (presentation == PRESENTATION_UML)
        return arc->pFusionSuiteUML;
    if (presentation == PRESENTATION_MLD)
        return arc->pFusionSuiteMLD;
    // In the MCD a path has no continuation and ends at the head of its own chain.
    return nullptr;
}

// The marker record of a marker code and size code, from the document's drawing sizes.
MarqueExtremite MarkerRecord(const CZizarirDoc* doc, int fin, int size, CPoint tip)
{
    MarqueExtremite m;
    m.ptExtremite = tip;
    const int shape = doc ? doc->m_settings.FormeFleche : 0;
    switch (fin) {
    case FIN_FLECHE:
        // Sizes 0, 1 and 2 read the metric pairs 6/7, 8/9 and 10/11, which fill the entries up to
        // the diamond's at 12. Any other size, such as the -1 that ComputeEnds starts with, leaves
        // the record with its tip only.
        if (size >= 0 && size <= 2) {
            const int length = MetricEntry(doc, kMetricArrowLength + 2 * size);
            const int width = MetricEntry(doc, kMetricArrowLength + 2 * size + 1);
            m.nType = 1;
            m.nLongueurFleche = length;
            m.nRayon = length;
            // The shape setting widens the arrow as a percentage: a width of 8 with shape 50 gives
            // 12.
            m.nLargeurFleche = int(width * (1.0 + shape / 100.0));
            m.nAngleFleche = shape;
        }
        break;
    case FIN_TRIANGLE:
        m.nType = 2;
        m.nLongueurFleche = MetricEntry(doc, kMetricTriangleLength);
        m.nRayon = m.nLongueurFleche;
        m.nLargeurFleche = MetricEntry(doc, kMetricTriangleWidth);
        break;
    case FIN_LOSANGE:
        m.nType = 3;
        m.nLongueurLosange = MetricEntry(doc, kMetricDiamondLength);
        m.nLargeurLosange = MetricEntry(doc, kMetricDiamondWidth);
        m.nRayon = 2 * m.nLongueurLosange;
        break;
    case FIN_PATTE_CORBEAU:
        m.nTaillePatte = MetricEntry(doc, kMetricCrowsFoot);
        // Code 0 or a code above 5 sets no marker type, so ComputeEnds can pass 0 for an end
        // without a glyph.
        if (size >= 1 && size <= 5) {
            m.nType = 4;
            m.nPatte = size;
            // A circle sits beyond the branches: the line stops before it.
            m.nRayon = (size == 1 || size == 3 || size == 5) ? 2 * m.nTaillePatte : m.nTaillePatte;
        }
        break;
    default:
        break;
    }
    return m;
}

} // namespace

// ---- Visibility and ends ------------------------------------------------------------------

bool CDrawArc::BeginLinkDrawing(ViewContext* view, DrawContext& dc, bool shadow)
{
    // Only the tail, the node with no successor, goes on to draw. The chain is thus painted once,
    // although each of its nodes may receive a Draw call.
    if (shadow || m_pSuivant || !IsVisible(view))
        return false;
    CDrawObj::Draw(view, dc, shadow);
    return true;
}

const FinLien& CDrawArc::GetFin(ViewContext* view)
{
    // The result is kept on the tail, one record per presentation, so all nodes of a chain share
    // it. The returned reference points into that record, and later calls return it unchanged as
    // long as bCalcule stays set.
    auto* tail = static_cast<CDrawArc*>(GetTail());
    const int presentation = PresentationOfView(view);
    FinLien& f = tail->fins[std::size_t(presentation)];
    if (f.bCalcule)
        return f;
    f = FinLien{};
    f.bCalcule = 1;
    f.bVisible = 1;
    const bool mergedHere = (presentation == PRESENTATION_UML && tail->bFusionUML)
        || (presentation == PRESENTATION_MLD && tail->bFusionMLD);
    if (mergedHere && tail->pFusionAutre) {
        f.bFusion = 1;
        // Of two merged legs only the principal one is shown; its path continues through the
        // partner.
        f.bVisible = tail->bFusionPrincipal;
    }
    if (f.bVisible)
        tail->ComputeEnds(view, f.nFinA, f.nNatureA, f.nTailleA, f.nFinB, f.nNatureB, f.nTailleB, f.bTirets);
    if (f.bFusion) {
        f.pTete = AsArc(tail->GetHead());
        f.pAutre = AsArc(tail->pFusionAutre->GetTail());
        if (f.pTete && f.pAutre) {
            // The partner computes its own ends into the "Autre" fields. Its A end, the entity
            // side, then becomes end B of the merged line, replacing what this leg computed for
            // its association side.
            f.pAutre->ComputeEnds(view, f.nFinAAutre, f.nNatureAAutre, f.nTailleAAutre, f.nFinBAutre,
                                  f.nNatureBAutre, f.nTailleBAutre, f.bTiretsAutre);
            // Each entity end keeps its own leg's marker.
            f.nFinB = f.nFinAAutre;
            f.nTailleB = f.nTailleAAutre;
            f.nNatureB = f.nNatureAAutre;
            // The merged line is dashed only when both legs are.
            f.bTirets = f.bTirets && f.bTiretsAutre;
        }
    }
    return f;
}

bool CDrawArc::IsHiddenInMld()
{
    // A link to a fictive entity is hidden whatever its association looks like.
    if (auto* entity = dynamic_cast<CDrawEntite*>(GetEntite()); entity && entity->IsFictive())
        return true;
    auto* association = dynamic_cast<CDrawRelation*>(GetRelation());
    if (!association || !association->IsDF())
        return false;
    ObjectList legs;
    association->GetLiens(legs);
    // Counts the association's legs that reach a non-fictive entity. With one real and one fictive
    // entity, kept is 1 and the real leg is hidden too, since it would join nothing. With two real
    // entities kept is 2 and both legs stay. The legs are compared with GetHead because the list
    // holds head nodes.
    int kept = 0;
    CDrawObj* only = nullptr;
    for (CDrawObj* leg : legs) {
        auto* entity = dynamic_cast<CDrawEntite*>(LinkEntity(leg));
        if (!entity || entity->IsFictive())
            continue;
        ++kept;
        only = leg;
    }
    return kept == 1 && only == GetHead();
}

bool CDrawArc::IsVisible(ViewContext* view)
{
    auto* tail = AsArc(GetTail());
    // Nodes other than the tail give the tail's answer, so a chain is shown or hidden as a whole.
    if (tail != this)
        return tail ? tail->IsVisible(view) : false;
    if (PresentationOfView(view) == PRESENTATION_MLD && IsHiddenInMld())
        return false;
    const FinLien& f = GetFin(view);
    if (!f.bVisible || !IsInActiveView(view) || !IsShownInMld(view))
        return false;
    // A merged line runs through both legs, so the partner must be in the active view as well.
    return !f.bFusion || !f.pAutre || f.pAutre->IsInActiveView(view);
}

bool CDrawArc::IsSelectable(ViewContext* view)
{
    // Unlike IsVisible, this does not consult GetFin, so being the non-principal leg of a merged
    // pair does not prevent selection.
    if (PresentationOfView(view) == PRESENTATION_MLD && IsHiddenInMld())
        return false;
    return IsInActiveView(view) && IsShownInMld(view);
}

CDrawObj* CDrawArc::GetDisplayedSegment(ViewContext* view)
{
    // Only UML redirects the non-principal leg to its partner; in the MLD the node itself is
    // returned.
    if (PresentationOfView(view) == PRESENTATION_UML && bFusionUML && !bFusionPrincipal && pFusionAutre)
        return pFusionAutre;
    return this;
}

void CDrawArc::ComputeEnds(ViewContext* view, int& finA, int& kindA, int& sizeA, int& finB, int& kindB, int& sizeB,
                           int& dashed)
{
    // End A is the entity side and end B the other one. Size -1 means no size applies, which suits
    // triangles and diamonds because MarkerRecord ignores their size.
    finA = FIN_AUCUNE;
    kindA = DrawKind::Entite;
    sizeA = -1;
    finB = FIN_AUCUNE;
    kindB = 0;
    sizeB = -1;
    dashed = 0;
    const ModelSettings* s = m_pDoc ? &m_pDoc->m_settings : nullptr;
    const int arrowSize = s ? s->TailleFleche : 1;

    int cibleCif = 0;
    QString minimum, maximum;
    const int df = ComputeLabels(&cibleCif, &minimum, &maximum);
    const int showDf = s ? s->AfficherFlecheSiDF : 0;
    // A CIF target forces the arrow even when the setting hides the one for a functional
    // dependency.
    if (((showDf == 1 || showDf == 2) && df) || cibleCif) {
        finA = FIN_FLECHE;
        sizeA = arrowSize;
    }

    const int presentation = PresentationOfView(view);
    // UML drops the arrow just chosen. The diamond is set at the very end of the method, after
    // this reset, or it would be lost.
    if (presentation == PRESENTATION_UML)
        finA = FIN_AUCUNE;

    const CUnParametre* card = FirstHeadItem(PARAM_CARDINALITE);
    if (presentation == PRESENTATION_MLD) {
        const int format = s ? s->ArcFormatLienMLD : 0;
        // Format 1 replaces any arrow chosen above with crow's feet at both ends. Without a
        // cardinality item both glyph codes are 0 and the line is dashed; with one, a single
        // solid-line flag is enough to make it solid.
        if (format == 1) {
            finA = finB = FIN_PATTE_CORBEAU;
            kindB = DrawKind::Relation;
            // Glyphs at the entity and association ends, then their solid-line flags.
            sizeA = card ? card->nExtremites[0] : 0;
            sizeB = card ? card->nExtremites[1] : 0;
            dashed = card ? (!card->nExtremites[2] && !card->nExtremites[3]) : 1;
        } else if (format == 0 && finA == FIN_AUCUNE) {
            auto* association = dynamic_cast<CDrawRelation*>(GetRelation());
            // Any maximum other than "1" gives an arrow, an empty one included. A 1,1 leg gets one
            // only if its association has bTableCorrespondance set. A 0,1 leg also gets one when
            // another leg of the association is 1,1 or when GetRecupCle returns 0.
            bool arrow = maximum != QStringLiteral("1");
            if (!arrow && association && association->bTableCorrespondance)
                arrow = true;
            if (!arrow && association && minimum == QStringLiteral("0") && maximum == QStringLiteral("1")) {
                ObjectList legs;
                association->GetLiens(legs);
                bool otherOneOne = false;
                CDrawObj* self = GetHead();
                for (CDrawObj* leg : legs) {
                    // The link itself is left out, as are legs without a body text, which have no
                    // cardinality to read.
                    if (leg == self || !leg->GetBodyText())
                        continue;
                    const CUnParametre* other = FirstItemOfKind(leg->GetBodyText()->lstParametres, PARAM_CARDINALITE);
                    otherOneOne = otherOneOne || (other && other->nCardinalite == CARD_1_1);
                }
                arrow = otherOneOne || GetRecupCle() == 0;
            }
            if (arrow) {
                finA = FIN_FLECHE;
                sizeA = arrowSize;
            }
        }
    }

    if (presentation == PRESENTATION_UML && card && card->nCardOpposee1)
        finA = FIN_LOSANGE;
}

// ---- Path -----------------------------------------------------------------------------------

void CDrawArc::DrawPath(ViewContext* view, DrawContext& dc, bool smoothed, int finA, int kindA, int sizeA, int finB,
                        int kindB, int sizeB, bool dotted, bool dashed, bool merged)
{
    const int presentation = PresentationOfView(view);
    if ((presentation == PRESENTATION_UML && pFusionDebutUML) || (presentation == PRESENTATION_MLD && pFusionDebutMLD))
        return;

    // The nodes of the path from the tail to its last node K.
    std::vector<CDrawObj*> path;
    // The walk must start at the tail: PathStep only goes backwards, then crosses into the partner
    // leg of a merged pair.
    for (CDrawObj* n = this; n && int(path.size()) < kMaxChain; n = PathStep(n, presentation))
        path.push_back(n);
    if (path.size() < 2)
        return;
    bool shown = false;
    for (CDrawObj* n : path) {
        // One node rectangle in the visible area is enough to draw the whole path.
        if (IsRectVisible(dc, n->GetRect(view))) {
            shown = true;
            break;
        }
    }
    if (!shown)
        return;

    const COLORREF colour = GetPenColour(view, false);
    // The end elements are the owners of the first and last nodes; without both there is no
    // outline to cut the path at.
    CDrawObj* elementA = path.front()->m_pProprietaire;
    CDrawObj* elementB = path.back()->m_pProprietaire;
    if (!elementA || !elementB)
        return;

    // Where the path leaves each end element; nodes inside an element are skipped.
    bool emphasised = false;
    // Walks inward from one end until a segment crosses the element's outline, stores the crossing
    // in `border` and returns the index of the last node before it. For four nodes with both
    // outlines crossed at once, first is 0 and last is 3, so nodes 1 and 2 remain as bends. It
    // returns -1 when no segment crosses, and nothing is drawn. It also records emphasis, so both
    // calls must come before the pens are made.
    auto leave = [&](CDrawObj* element, int from, int step, CPoint& border) -> int {
        CPoint inner = path[std::size_t(from)]->GetLinkPoint(view);
        for (int i = from + step; i >= 0 && i < int(path.size()); i += step) {
            CDrawObj* node = path[std::size_t(i)];
            emphasised = emphasised || node->m_bEmphase;
            const CPoint outer = node->GetLinkPoint(view);
            if (element->GetBorderPoint(view, inner, outer, border, false))
                return i - step;
            inner = outer;
        }
        return -1;
    };
    CPoint start, end;
    const int first = leave(elementA, 0, 1, start);
    const int last = leave(elementB, int(path.size()) - 1, -1, end);
    if (first < 0 || last < 0)
        return;

    // Marker ends: 1 the tail's end (A), 2 the other end.
    int whereA = 0;
    int whereB = 0;
    // The path may start at either element, so a marker is placed by matching its kind with the
    // elements' kinds; kind 0 means the marker's default end, and no match leaves it undrawn. A
    // merged path is resolved even without a marker at A. Between two entities, A then claims end
    // 1 and B falls to end 2, instead of taking end 1 itself.
    if (finA != FIN_AUCUNE || merged) {
        if (kindA == 0 || kindA == elementA->m_nKind)
            whereA = 1;
        else if (kindA == elementB->m_nKind)
            whereA = 2;
    }
    if (finB != FIN_AUCUNE || merged) {
        if (kindB == 0)
            whereB = 2;
        else if (kindB == elementA->m_nKind && whereA != 1)
            whereB = 1;
        else if (kindB == elementB->m_nKind && whereA != 2)
            whereB = 2;
    }

    const int dashUnit = MetricEntry(m_pDoc, DrawingMetrics::DashUnit);
    const float smoothDash = float(DocumentMetrics(m_pDoc).floatMetric);
    const int linkWidth = m_pDoc ? m_pDoc->m_settings.EpaisseurLien : 1;
    // Dotted takes precedence when both styles are asked for.
    const std::uint32_t style = dotted ? PS_DOT : (dashed ? PS_DASH : PS_SOLID);
    GdiPen gdiPen;
    QPen linePen;
    QPen marksPen;
    const COLORREF red = RGB(255, 0, 0);
    if (!CreateStylePen(gdiPen, style, emphasised ? 3 : linkWidth, emphasised ? red : colour, dashUnit, &linePen,
                        smoothDash))
        return;
    // The marker pen is separate because markers stay solid on a dotted or dashed line. A triangle
    // at B is outlined with width 1, unless A carries a triangle or a crow's foot.
    const int marksWidth = emphasised ? 3
        : (finB == FIN_TRIANGLE && finA != FIN_TRIANGLE && finA != FIN_PATTE_CORBEAU) ? 1
                                                                                      : linkWidth;
    const COLORREF marksColour = emphasised ? red : colour;
    if (!CreateStylePen(gdiPen, PS_SOLID, marksWidth, marksColour, dashUnit, &marksPen, smoothDash))
        return;
    QBrush fill(colorFromColorref(marksColour));

    // The points of the path: the border crossings and the nodes between them.
    std::vector<CPoint> points{start};
    for (int i = first + 1; i <= last - 1; ++i) {
        const CPoint p = path[std::size_t(i)]->GetLinkPoint(view);
        // Nodes at the same place as the previous point are dropped, as they would give segments
        // of no length.
        if (p != points.back())
            points.push_back(p);
    }
    // The end is added even if it equals the start when it would be the second point, so the list
    // has at least two.
    if (end != points.back() || points.size() == 1)
        points.push_back(end);

    CPolyligne poly;
    poly.nCassureArrondie = m_pDoc ? m_pDoc->m_settings.CassureArrondie : 0;
    const CPoint tailPoint = path.front()->GetLinkPoint(view);
    const CPoint lastPoint = path.back()->GetLinkPoint(view);
    // Under an outlined element the line runs on to its anchor; the element covers it.
    if (elementA->IsOutlineShown() && tailPoint != start)
        poly.AddSegment(tailPoint.x, tailPoint.y, start.x, start.y, 0, 0);
    const std::size_t n = points.size();
    // Two points have no bend to round, so they take the straight branch even when smoothing is
    // on.
    if (!smoothed || n <= 2) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            poly.AddSegment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, 1, 1);
    } else {
        auto middle = [](CPoint a, CPoint b) { return QPointF((a.x + b.x) / 2, (a.y + b.y) / 2); };
        // Each bend becomes one curve with both control points on the bend, running between the
        // middles of its neighbouring segments. For (0,0), (10,0), (10,10), (20,10) the curves go
        // from (0,0) to (10,5) and from (10,5) to (20,10), so they join without a gap and keep the
        // true ends.
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const QPointF from = i == 1 ? points[0].toQPointF() : middle(points[i - 1], points[i]);
            const QPointF to = i + 2 == n ? points[n - 1].toQPointF() : middle(points[i], points[i + 1]);
            const QPointF bend = points[i].toQPointF();
            poly.AddBezier(from, bend, bend, to, 7);
        }
    }
    if (elementB->IsOutlineShown() && lastPoint != end)
        poly.AddSegment(end.x, end.y, lastPoint.x, lastPoint.y, 0, 0);

    // Markers at the two ends of the drawn polyline: A's end is its start.
    auto mark = [&](int fin, int size, int where) {
        if (fin == FIN_AUCUNE || where == 0)
            return;
        // Slot 0 is the start of the polyline and slot 1 its end, matching the order in which the
        // points were added.
        poly.marques[where == 1 ? 0 : 1] = MarkerRecord(m_pDoc, fin, size, where == 1 ? start : end);
        // One brush serves both markers, so when both ends choose a fill the later call, for B,
        // decides. Arrows and diamonds leave it at the marker colour.
        if (fin == FIN_TRIANGLE)
            fill = QBrush(Qt::white);
        else if (fin == FIN_PATTE_CORBEAU)
            fill = QBrush(colorFromColorref(m_pDoc ? m_pDoc->m_crFondDocument : RGB(255, 255, 255)));
    };
    mark(finA, sizeA, whereA);
    mark(finB, sizeB, whereB);
    poly.bModifie = 1;
    poly.Draw(dc, linePen, marksPen, fill);
}

void CDrawArc::ExcludeLabelClip(ViewContext* view, DrawContext& dc)
{
    CDrawTexte* body = GetBodyText();
    if (!body)
        return;
    const int presentation = PresentationOfView(view);
    const int shown = presentation == PRESENTATION_UML ? body->bVisibleUml
        : presentation == PRESENTATION_MLD             ? body->bVisibleMld
                                                       : body->bVisibleMcd;
    // The exclusion stays in the device context, so callers save it before and restore it after
    // drawing the path.
    if (shown)
        dc.ExcludeClipRect(body->GetBoundsRect(view));
}

void CDrawArc::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!BeginLinkDrawing(view, dc, shadow))
        return;
    const FinLien& f = GetFin(view);
    const int saved = dc.SaveDC();
    // A merged line also passes the partner's label, which has to be kept free too.
    if (f.bFusion && f.pAutre)
        f.pAutre->ExcludeLabelClip(view, dc);
    ExcludeLabelClip(view, dc);
    DrawPath(view, dc, IsCassureLissee(), f.nFinA, f.nNatureA, f.nTailleA, f.nFinB, f.nNatureB, f.nTailleB, false,
             f.bTirets != 0, f.bFusion != 0);
    dc.RestoreDC(saved);
}

void CDrawArc::DrawTypedPath(ViewContext* view, DrawContext& dc, bool labelClip, int finA, int kindA, int sizeA,
                             bool dotted)
{
    const int saved = dc.SaveDC();
    if (labelClip)
        ExcludeLabelClip(view, dc);
    // Passes one marker only, at the end whose element has kind `kindA`, and none for B. The path
    // is drawn as not merged, so an end without a marker needs no resolving.
    DrawPath(view, dc, IsCassureLissee(), finA, kindA, sizeA, FIN_AUCUNE, 0, -1, dotted, false, false);
    dc.RestoreDC(saved);
}

// ---- Labels and menu ------------------------------------------------------------------------

LOGFONTW LinkMenuFont(const CZizarirDoc* doc, int id)
{
    LOGFONTW font = doc ? doc->m_settings.PoliceCardinalite : LOGFONTW{};
    // Keeps the height between -11 and -19 so that entries stay readable: -8 becomes -11, -15 is
    // kept and -40 becomes -19. Without a document the height is 0 and also becomes -11.
    if (font.lfHeight >= -10)
        font.lfHeight = -11;
    else if (font.lfHeight < -19)
        font.lfHeight = -19;
    if (id == ID_ARC_CARD_11U)
        font.lfUnderline = 1;
    return font;
}

QList<LinkMenuItem> CDrawArc::GetContextMenuItems(bool onHandle, bool allow01, bool allow11)
{
    // On a handle, removing the break is the only entry, whatever the link's type; the cardinality
    // entries are for plain links.
    if (onHandle)
        return {{ID_ARC_SUPPR_CASSURE, QStringLiteral("Supprimer la cassure")}};
    if (GetType() != DrawType::Arc)
        return {};
    const CUnParametre* card = FirstHeadItem(PARAM_CARDINALITE);
    const int code = card ? card->nCardinalite : 0;
    // The relative identifier flag counts only with cardinality 1,1; on another code it is
    // ignored.
    const bool relatif = card && card->bIdentifiantRelatif && code == CARD_1_1;
    const int format = m_pDoc ? m_pDoc->m_settings.ArcFormatIdRelatif : 0;
    QList<LinkMenuItem> items;
    for (const int id : CardinaliteMenuItems(code, relatif, allow01, allow11, format)) {
        switch (id) {
        case ID_ARC_CARD_01: items.append({id, QStringLiteral("0,1")}); break;
        case ID_ARC_CARD_11: items.append({id, QStringLiteral("1,1")}); break;
        case ID_ARC_CARD_11R: items.append({id, QStringLiteral("1,1 (R)")}); break;
        case ID_ARC_CARD_11P: items.append({id, QStringLiteral("(1,1)")}); break;
        // Has the same text as the plain 1,1 entry, so the extra flag and the underline from
        // LinkMenuFont tell them apart.
        case ID_ARC_CARD_11U: items.append({id, QStringLiteral("1,1"), true}); break;
        case ID_ARC_CARD_0N: items.append({id, QStringLiteral("0,n")}); break;
        case ID_ARC_CARD_1N: items.append({id, QStringLiteral("1,n")}); break;
        default: break;
        }
    }
    return items;
}
