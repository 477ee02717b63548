/*
 * Carries the inheritance link's own rules on top of CDrawArc: its data sits in one PARAM_HERITAGE
 * item on the chain's head, and the queries for super-type, key place and index read that item.
 * The two flags and the node found at an end are cached, so the caches must be reset when the item
 * or the chain changes. Drawing, selection and label points then branch on the view's
 * presentation, using the node's number of entity links to decide whether the link appears in UML.
 */
#include "mcd/draw_arc_heritage.h"

#include "common/constants.h"
#include "mcd/draw_heritage.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

CDrawArcHeritage::CDrawArcHeritage() { m_nKind = DrawKind::ArcHeritage; }

CDrawArcHeritage::CDrawArcHeritage(CZizarirDoc* doc)
    : CDrawArc(doc, DrawKind::ArcHeritage)
{
}

int CDrawArcHeritage::GetType() const { return DrawType::ArcHeritage; }

CDrawObj* CDrawArcHeritage::CopyTo(CDrawObj* target, CloneList& list)
{
    // A copy is made only as a new node; a call that already has a target gets null and changes
    // nothing.
    if (target)
        return nullptr;
    auto* node = static_cast<CDrawArcHeritage*>(CopyNodeTo(std::make_unique<CDrawArcHeritage>(), list));
    node->complement = complement;
    return node;
}

void CDrawArcHeritage::BuildParameters() { BuildSingleItem(PARAM_HERITAGE); }

void CDrawArcHeritage::InvalidateCaches()
{
    CDrawArc::InvalidateCaches();
    surtypeCache.Reset();
    lissageLienCache.Reset();
    heritageCache.Reset();
}

bool CDrawArcHeritage::IsInLogicalModel() { return m_bChaine == 0; }

bool CDrawArcHeritage::IsCassureLissee()
{
    RefreshSurtypeFlags();
    return lissageLienCache.valeur != 0;
}

bool CDrawArcHeritage::IsVisible(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }

bool CDrawArcHeritage::IsSelectable(ViewContext* view)
{
    if (!IsInActiveView(view) || !IsShownInMld(view))
        return false;
    if (!view || (!view->m_bUML && !view->m_bMLD))
        return true;
    // MLD is tested before the UML rule, so a view with both flags set offers no selection.
    if (view->m_bMLD)
        return false;
    CDrawHeritage* node = GetHeritage();
    if (!node)
        return false;
    ObjectList links;
    node->GetLiensEntites(links);
    return links.size() == 1;
}

int CDrawArcHeritage::CalcSize(ViewContext* view, int, TextAlignments& alignments, TextAnchors& anchors,
                               CDrawObj* excluded)
{
    for (const bool types : {true, false}) {
        // The forced MCD point ignores the setting that puts labels on the association side. Only
        // presentations 0 and 2 are written here; presentation 2 keeps its alignments in slots 4
        // and 5.
        StoreMcdLabelPoint(view, anchors, types, true, {0}, excluded);
        ComputeLabelPoint(view, anchors[std::size_t(TextAnchorIndex(2, types))], alignments[4], alignments[5], false,
                          true, types, false, excluded);
    }
    return 0;
}

CDrawHeritage* CDrawArcHeritage::GetHeritage()
{
    // The static_cast holds because the lambda yields only a CDrawHeritage found by dynamic_cast,
    // or null.
    return static_cast<CDrawHeritage*>(heritageCache.Get([this]() -> CDrawObj* {
        return dynamic_cast<CDrawHeritage*>(FindEnd(DrawKind::Heritage));
    }));
}

void CDrawArcHeritage::RefreshSurtypeFlags()
{
    // One read of the item fills both flags, so it is skipped only when both caches are filled.
    if (surtypeCache.bCalcule && lissageLienCache.bCalcule)
        return;
    const CUnParametre* item = FirstHeadItem(PARAM_HERITAGE);
    surtypeCache.valeur = item ? item->bCible : 0;
    lissageLienCache.valeur = item ? item->bLissageCassure : 0;
    surtypeCache.bCalcule = lissageLienCache.bCalcule = 1;
}

int CDrawArcHeritage::IsSurtype()
{
    RefreshSurtypeFlags();
    return surtypeCache.valeur;
}

void CDrawArcHeritage::SetSurtype(int flag)
{
    SetItemsCible(PARAM_HERITAGE, flag);
    // SetItemsCible may have created the item, so the smoothing flag is reset along with the
    // super-type flag.
    surtypeCache.Reset();
    lissageLienCache.Reset();
}

QString CDrawArcHeritage::GetIndexName() const
{
    const CUnParametre* item = FirstHeadItem(PARAM_HERITAGE);
    return item && item->bCleDansIndex ? item->strAutreIndex : QString();
}

int CDrawArcHeritage::GetPlaceCle() const
{
    const CUnParametre* item = FirstHeadItem(PARAM_HERITAGE);
    return item ? item->nPlaceCle : 0;
}

QString CDrawArcHeritage::GetShortLabel(CUnParametre* item)
{
    if (!item || item->nGenre != PARAM_HERITAGE)
        return QString();
    return item->bAfficherRole ? item->strLibelle : TEXT_NE_PAS_AFFICHER;
}

QString CDrawArcHeritage::GetLabel(CUnParametre*, int&) { return QString(); }
QString CDrawArcHeritage::GetAltLabel(CUnParametre*, int&) { return QString(); }

void CDrawArcHeritage::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!BeginLinkDrawing(view, dc, shadow))
        return;
    const int presentation = PresentationOfView(view);
    if (presentation == PRESENTATION_MLD)
        return;
    const int arrow = IsSurtype() ? FIN_FLECHE : FIN_AUCUNE;
    const int size = m_pDoc ? m_pDoc->m_settings.TailleFleche : 1;
    if (presentation == PRESENTATION_UML) {
        // Drawn in UML only where no generalisation stands for it.
        CDrawHeritage* node = GetHeritage();
        // The list stays empty without a node, so nothing is drawn then; two or more links also
        // draw nothing.
        ObjectList links;
        if (node)
            node->GetLiensEntites(links);
        if (links.size() == 1)
            DrawTypedPath(view, dc, false, arrow, DrawKind::Entite, size, true);
        return;
    }
    DrawTypedPath(view, dc, true, arrow, DrawKind::Entite, size, false);
}
