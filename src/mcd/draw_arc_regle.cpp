/*
 * Handles the link that ties a rule to another element: its label, its visibility and its drawing.
 * The UML decision depends on the two ends of the link and is cached, and both selection and
 * drawing consult it. IsVisible leaves that decision out, so a link can be visible by that test
 * and still not be drawn.
 */
#include "mcd/draw_arc_regle.h"

#include "mcd/draw_heritage.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

CDrawArcRegle::CDrawArcRegle() { m_nKind = DrawKind::ArcRegle; }

CDrawArcRegle::CDrawArcRegle(CZizarirDoc* doc)
    : CDrawArc(doc, DrawKind::ArcRegle)
{
}

int CDrawArcRegle::GetType() const { return DrawType::ArcRegle; }

CDrawObj* CDrawArcRegle::CopyTo(CDrawObj* target, CloneList& list)
{
    return target ? nullptr : CopyNodeTo(std::make_unique<CDrawArcRegle>(), list);
}

void CDrawArcRegle::BuildParameters() { BuildSingleItem(PARAM_REGLE); }

void CDrawArcRegle::InvalidateCaches()
{
    CDrawArc::InvalidateCaches();
    // The UML answer depends on what the ends are and on the inheritance constraint, so it is
    // dropped along with the smoothing flag.
    lissageLienCache.Reset();
    umlCache.Reset();
}

bool CDrawArcRegle::IsInLogicalModel() { return false; }

bool CDrawArcRegle::IsCassureLissee()
{
    return lissageLienCache.Get([this] {
        const CUnParametre* item = FirstHeadItem(PARAM_REGLE);
        // Without an item of the link's kind the break counts as not smoothed.
        return item ? item->bLissageCassure : 0;
    }) != 0;
}

CDrawObj* CDrawArcRegle::GetContrainte() const { return FindEnd(DrawKind::Contrainte); }
CDrawObj* CDrawArcRegle::GetCif() const { return FindEnd(DrawKind::Cif); }
CDrawObj* CDrawArcRegle::GetHeritage() const { return FindEnd(DrawKind::Heritage); }

bool CDrawArcRegle::IsShownInUml(ViewContext* view)
{
    // Answered before the cache is used, because the cached value holds for UML only and would
    // otherwise hide the link in other presentations.
    if (!view || !view->m_bUML)
        return true;
    return umlCache.Get([this] {
        // A CIF has no UML form; an inheritance node shows in UML only with a constraint.
        for (CDrawObj* end : {GetHead()->m_pProprietaire, GetTail()->m_pProprietaire}) {
            // An end without an owner does not hide the link.
            if (!end)
                continue;
            if (end->m_nKind == DrawKind::Cif)
                return 0;
            // For a rule linked to an inheritance node without constraint, the rule's end passes
            // both tests, then the node's end returns 0 and the link is hidden.
            if (auto* node = dynamic_cast<CDrawHeritage*>(end); node && node->GetTypeContrainte() == HERITAGE_AUCUNE)
                return 0;
        }
        return 1;
    }) != 0;
}

bool CDrawArcRegle::IsVisible(ViewContext* view)
{
    // A null view passes the MLD test here; the two calls before it still decide.
    return IsInActiveView(view) && IsShownInMld(view) && !(view && view->m_bMLD);
}

bool CDrawArcRegle::IsSelectable(ViewContext* view) { return IsVisible(view) && IsShownInUml(view); }

int CDrawArcRegle::CalcSize(ViewContext* view, int, TextAlignments&, TextAnchors& anchors, CDrawObj* excluded)
{
    // The points are stored once with types and once without, for presentations 0 and 1 only.
    for (const bool types : {true, false})
        StoreMcdLabelPoint(view, anchors, types, false, {0, 1}, excluded);
    return 0;
}

QString CDrawArcRegle::GetShortLabel(CUnParametre* item)
{
    if (!item || GetType() != DrawType::ArcRegle || item->nGenre != PARAM_REGLE)
        return QString();
    return item->strLibelle;
}

QString CDrawArcRegle::GetLabel(CUnParametre* item, int&) { return GetShortLabel(item); }
QString CDrawArcRegle::GetAltLabel(CUnParametre* item, int&) { return GetShortLabel(item); }

void CDrawArcRegle::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    // The UML test comes first, so drawing is not begun for a link hidden there.
    if (!IsShownInUml(view) || !BeginLinkDrawing(view, dc, shadow))
        return;
    DrawTypedPath(view, dc, true, FIN_AUCUNE, 0, -1, true);
}
