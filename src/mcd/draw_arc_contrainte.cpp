/*
 * Draws and hit-tests the links of a constraint, with rules that differ by presentation. Draw asks
 * GetArrowEndKind for the marked end, picks a dotted or solid line, then leaves the path to
 * DrawTypedPath. IsVisible builds on IsSelectable and adds the MLD exclusion.
 */
#include "mcd/draw_arc_contrainte.h"

#include "mcd/draw_contrainte.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

CDrawArcContrainte::CDrawArcContrainte()
    : CDrawArcCible(DrawKind::ArcContrainte, DrawKind::Contrainte)
{
}

CDrawArcContrainte::CDrawArcContrainte(CZizarirDoc* doc)
    : CDrawArcCible(doc, DrawKind::ArcContrainte, DrawKind::Contrainte)
{
}

CDrawObj* CDrawArcContrainte::CopyTo(CDrawObj* target, CloneList& list)
{
    return target ? nullptr : CopyNodeTo(std::make_unique<CDrawArcContrainte>(), list);
}

int CDrawArcContrainte::GetArrowEndKind()
{
    // The cast gives null when no constraint is found at an end, and the result is then 0, meaning
    // no arrow.
    auto* contrainte = dynamic_cast<CDrawContrainte*>(GetContrainte());
    return GetCible() && contrainte && contrainte->GetTypeContrainte() == CONTRAINTE_I ? DrawKind::Relation : 0;
}

bool CDrawArcContrainte::IsVisible(ViewContext* view)
{
    // Only visibility excludes the MLD; selection does not depend on the presentation flag here.
    return IsSelectable(view) && !(view && view->m_bMLD);
}

bool CDrawArcContrainte::IsSelectable(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }

bool CDrawArcContrainte::IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit)
{
    if (view && view->m_bMLD)
        return false;
    return CDrawArc::IntersectsRect(rect, view, segmentHit);
}

void CDrawArcContrainte::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!BeginLinkDrawing(view, dc, shadow))
        return;
    const int kind = GetArrowEndKind();
    // A link without an entity end is therefore solid in the MCD and dotted in UML.
    const bool dotted = GetEntite() != nullptr || PresentationOfView(view) == PRESENTATION_UML;
    DrawTypedPath(view, dc, true, kind ? FIN_FLECHE : FIN_AUCUNE, kind, m_pDoc ? m_pDoc->m_settings.TailleFleche : 1,
                  dotted);
}
