/*
 * Draws and maintains the derived inheritance links, which come in two shapes told apart by the
 * elements at their ends: entity to entity is a generalisation, entity to inheritance node is a
 * constraint link. The tail draws the chain and computes its views, while the head's entity is the
 * sub-type. A constraint link's head takes its position from the generalisation line, so
 * GetCentre, GetLinkPoint and Draw depend on GetSurtypeEntite. A generalisation's tail reaches its
 * constraint link through pCompagnon, which selection follows and removal clears.
 */
#include "mcd/draw_arc_heritage_uml.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "common/geometry_helpers.h"
#include "common/pen_helpers.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_heritage.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "platform/mul_div.h"

CDrawArcHeritageUML::CDrawArcHeritageUML() { m_nKind = DrawKind::ArcHeritageUML; }

CDrawArcHeritageUML::CDrawArcHeritageUML(CZizarirDoc* doc)
    : CDrawArc(doc, DrawKind::ArcHeritageUML)
{
}

int CDrawArcHeritageUML::GetType() const { return DrawType::ArcHeritageUML; }

CDrawObj* CDrawArcHeritageUML::CopyTo(CDrawObj* target, CloneList& list)
{
    return target ? nullptr : CopyNodeTo(std::make_unique<CDrawArcHeritageUML>(), list);
}

void CDrawArcHeritageUML::BuildParameters() {}

void CDrawArcHeritageUML::InvalidateCaches()
{
    CDrawArc::InvalidateCaches();
    identifiantCache.Reset();
    surtypeEntiteCache.Reset();
}

bool CDrawArcHeritageUML::IsInLogicalModel() { return false; }
bool CDrawArcHeritageUML::IsCassureLissee() { return false; }

bool CDrawArcHeritageUML::IsVisible(ViewContext* view)
{
    return IsInActiveView(view) && IsShownInMld(view) && view && (view->m_bUML || view->m_bMLD);
}

bool CDrawArcHeritageUML::IsShownInView(ViewContext* view) { return view && view->m_bUML; }
bool CDrawArcHeritageUML::IsSelectable(ViewContext*) { return false; }

void CDrawArcHeritageUML::SelectWithLinked(ViewContext* view, CDrawObj* origin)
{
    CDrawArc::SelectWithLinked(view, origin);
    if (!view || !pCompagnon || !m_pProprietaire || m_pProprietaire->m_nKind != DrawKind::Entite)
        return;
    // Either neighbour will do, since the check only asks whether the link runs between two
    // entities; a constraint link stops here.
    CDrawObj* neighbour = m_pSuivant ? m_pSuivant : m_pPrecedent;
    if (!neighbour || !neighbour->m_pProprietaire || neighbour->m_pProprietaire->m_nKind != DrawKind::Entite)
        return;
    if (!view->m_lstVisites.contains(pCompagnon))
        pCompagnon->SelectWithLinked(view, this);
}

void CDrawArcHeritageUML::RemoveFromModel(ViewContext* view, CDrawObj* origin, CDrawObj* cause, ObjectList& removed)
{
    // Only the head of a constraint link is a companion; heads stay heads while a chain goes.
    if (m_pDoc && !m_pPrecedent) {
        // A constraint link holds no pointer back to its generalisation, so the document's whole
        // object list is searched, and the pointers are cleared before the base class removes this
        // node.
        for (CDrawObj* e : m_pDoc->m_objets)
            if (auto* other = dynamic_cast<CDrawArcHeritageUML*>(e); other && other->pCompagnon == this)
                other->pCompagnon = nullptr;
    }
    CDrawArc::RemoveFromModel(view, origin, cause, removed);
}

void CDrawArcHeritageUML::UpdateViewMembership()
{
    if (m_pSuivant)
        return; // the tail computes for the whole chain
    CDrawObj* head = GetHead();
    const CDrawObj* first = head->m_pProprietaire;
    const CDrawObj* last = m_pProprietaire;
    // All bits start set and only views 1 to m_nVueMax are tested, so bit 0 and the bits above
    // stay set. With three views, ends in views 1, 2 and views 2, 3 clear bits 1 and 3 and give
    // 0xFFFFFFF5.
    std::uint32_t mask = 0xFFFFFFFFu;
    if (first && last && first != last) {
        const CDrawObj* surtype = nullptr;
        if (auto* h = dynamic_cast<CDrawArcHeritageUML*>(head); h && last->m_nKind == DrawKind::Heritage)
            surtype = h->GetSurtypeEntite();
        // Capped at 31 because shifting a 32-bit value by 32 is undefined.
        const int views = m_pDoc ? std::min(m_pDoc->m_nVueMax, 31) : 0;
        for (int i = 1; i <= views; ++i) {
            const std::uint32_t bit = std::uint32_t(1) << i;
            bool member = (std::uint32_t(first->m_nMasqueVues) & bit) && (std::uint32_t(last->m_nMasqueVues) & bit);
            if (surtype)
                member = member && (std::uint32_t(surtype->m_nMasqueVues) & bit);
            if (!member)
                mask &= ~bit;
        }
    }
    m_nMasqueVues = int(mask);
    if (m_pPrecedent)
        m_pPrecedent->m_nMasqueVues = int(mask);
}

CPoint CDrawArcHeritageUML::GetLinkPoint(ViewContext* view) { return GetCentre(view); }

CPoint CDrawArcHeritageUML::GetCentre(ViewContext* view)
{
    // The special position needs an entity here and an inheritance node next, which is the head of
    // a constraint link; other nodes, and a node without a super-type, use the base rule.
    CDrawEntite* surtype = nullptr;
    if (m_pProprietaire && m_pProprietaire->m_nKind == DrawKind::Entite && m_pSuivant && m_pSuivant->m_pProprietaire
        && m_pSuivant->m_pProprietaire->m_nKind == DrawKind::Heritage)
        surtype = GetSurtypeEntite();
    if (!surtype)
        return CDrawArc::GetLinkPoint(view);

    CDrawObj* sousType = m_pProprietaire;
    const CPoint n = m_pSuivant->GetCentre(view);
    const CPoint from = sousType->GetCentre(view);
    const CPoint to = surtype->GetCentre(view);
    CPoint a, b;
    // a and b are where the centre line leaves the two entity rectangles, so m is the middle of
    // the visible part of the line.
    ClipSegmentToRect(from, to, sousType->GetRect(view, true, false, false), a);
    const bool crossesSurtype = ClipSegmentToRect(to, from, surtype->GetRect(view, true, false, false), b);
    const CPoint m((a.x + b.x) / 2, (a.y + b.y) / 2);
    int tolerance = 0;
    if (m_pDoc)
        tolerance = m_pDoc->m_bDemiGrille ? m_pDoc->m_nGrille / 2 : m_pDoc->m_nGrille;
    auto between = [](int v, int p, int q) { return v >= std::min(p, q) && v <= std::max(p, q); };

    // Example with a tolerance of 20, a (0,0), b (100,200) and so m (50,100): a node at (60,300)
    // is 10 off the middle column and meets the line at (60,120). Without a document the tolerance
    // is 0, neither branch returns and the fallback at the end decides.
    if (std::abs(n.y - m.y) >= tolerance) {
        // The node stands above or below the line: meet it in the node's column.
        if (std::abs(n.x - m.x) < tolerance && between(n.x, a.x, b.x)) {
            // A vertical line has no slope to interpolate with and would divide by zero.
            if (a.x == b.x)
                return CPoint(n.x, m.y);
            return CPoint(n.x, a.y + MulDiv(b.y - a.y, n.x - a.x, b.x - a.x));
        }
    } else if (between(n.y, a.y, b.y)) {
        // The node stands beside the line: meet it in the node's row.
        if (a.y == b.y)
            return CPoint(m.x, n.y);
        // With a (0,0), b (200,100) and a node at (300,55), this gives 0 + 200 * 55 / 100, the
        // point (110,55).
        return CPoint(a.x + MulDiv(b.x - a.x, n.y - a.y, b.y - a.y), n.y);
    }
    return crossesSurtype ? b : a;
}

QString CDrawArcHeritageUML::GetShortLabel(CUnParametre*) { return QString(); }
QString CDrawArcHeritageUML::GetLabel(CUnParametre*, int&) { return QString(); }
QString CDrawArcHeritageUML::GetAltLabel(CUnParametre*, int&) { return QString(); }

CDrawEntite* CDrawArcHeritageUML::GetSurtypeEntite()
{
    return static_cast<CDrawEntite*>(surtypeEntiteCache.Get([this]() -> CDrawObj* {
        if (!m_pProprietaire || m_pProprietaire->m_nKind != DrawKind::Entite || !m_pSuivant)
            return nullptr;
        auto* node = dynamic_cast<CDrawHeritage*>(m_pSuivant->m_pProprietaire);
        return node ? node->GetSurtype() : nullptr;
    }));
}

bool CDrawArcHeritageUML::HasIdentifiant()
{
    // Starting from GetHead gives head and tail the same answer; a missing entity or body counts
    // as no identifier.
    return identifiantCache.Get([this] {
        // The sub-type is the head's entity.
        const CDrawObj* entity = GetHead()->m_pProprietaire;
        if (!entity || entity->m_nKind != DrawKind::Entite || !entity->m_pCorps)
            return 0;
        for (const CUnParametre* a : entity->m_pCorps->lstParametres)
            if (a && a->bIdentifiant)
                return 1;
        return 0;
    }) != 0;
}

void CDrawArcHeritageUML::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    // Only the tail of a chain of two or more nodes passes, so the link is drawn once, and never
    // in the shadow pass.
    if (shadow || m_pSuivant || !m_pPrecedent || !IsVisible(view) || !IsRectVisible(dc, GetRect(view)))
        return;
    CDrawObj* head = GetHead();
    CDrawObj* sub = head->m_pProprietaire;
    CDrawObj* super = m_pProprietaire;
    if (!sub || !super || sub == super)
        return;
    CDrawObj::Draw(view, dc, shadow);
    const int presentation = PresentationOfView(view);
    if (sub->m_nKind == DrawKind::Entite && super->m_nKind == DrawKind::Entite) {
        // A generalisation: marker A at the super-type (the tail's end), B at the sub-type.
        const int format = m_pDoc ? m_pDoc->m_settings.ArcFormatLienMLD : 0;
        const int size = m_pDoc ? m_pDoc->m_settings.TailleFleche : 1;
        // The triangle is the fallback: it serves UML and also an MLD format other than 0 and 1.
        if (presentation == PRESENTATION_MLD && format == 0)
            DrawPath(view, dc, false, FIN_FLECHE, DrawKind::Entite, size, FIN_AUCUNE, DrawKind::Entite, -1, false,
                     false, true);
        else if (presentation == PRESENTATION_MLD && format == 1)
            DrawPath(view, dc, false, FIN_PATTE_CORBEAU, DrawKind::Entite, 2, FIN_PATTE_CORBEAU, DrawKind::Entite, 1,
                     false, HasIdentifiant(), true);
        else
            DrawPath(view, dc, false, FIN_TRIANGLE, DrawKind::Entite, -1, FIN_AUCUNE, DrawKind::Entite, -1, false,
                     false, true);
        return;
    }
    if (presentation != PRESENTATION_UML || !m_pDoc)
        return;
    GdiPen pen;
    if (!CreateStylePen(pen, PS_DOT, m_pDoc->m_settings.EpaisseurLien, m_pDoc->m_settings.CouleurLien,
                        MetricEntry(m_pDoc, DrawingMetrics::DashUnit)))
        return;
    const GdiPen previous = dc.SelectPen(pen);
    // When a super-type is found, the head's point comes from the generalisation line, while the
    // tail has no next node and takes the base position.
    dc.MoveTo(head->GetLinkPoint(view));
    dc.LineTo(GetLinkPoint(view));
    dc.SelectPen(previous);
}
