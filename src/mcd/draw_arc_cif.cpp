/*
 * Shows the links of a CIF in the MCD alone and checks the role name such a link carries. Draw
 * gets the arrow from GetArrowEndKind and hands the path to DrawTypedPath, while IsVisible and
 * IntersectsRect both refuse UML and MLD. CheckRole compares the link's label with the roles found
 * on the association legs and with the labels of the CIF's other links.
 */
#include "mcd/draw_arc_cif.h"

#include "common/text_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "mcd/leg_items.h"

CDrawArcCif::CDrawArcCif()
    : CDrawArcCible(DrawKind::ArcCif, DrawKind::Cif)
{
}

CDrawArcCif::CDrawArcCif(CZizarirDoc* doc)
    : CDrawArcCible(doc, DrawKind::ArcCif, DrawKind::Cif)
{
}

CDrawObj* CDrawArcCif::CopyTo(CDrawObj* target, CloneList& list)
{
    return target ? nullptr : CopyNodeTo(std::make_unique<CDrawArcCif>(), list);
}

// Without a target flag or a CIF the result is 0, which Draw turns into a line with no marker.
int CDrawArcCif::GetArrowEndKind() { return GetCible() && GetCif() ? DrawKind::Entite : 0; }

bool CDrawArcCif::IsVisible(ViewContext* view)
{
    // A null view passes the presentation test as the MCD would.
    return (!view || (!view->m_bUML && !view->m_bMLD)) && IsInActiveView(view) && IsShownInMld(view);
}

bool CDrawArcCif::IsSelectable(ViewContext* view) { return IsVisible(view); }

bool CDrawArcCif::IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit)
{
    if (view && (view->m_bUML || view->m_bMLD))
        return false;
    return CDrawArc::IntersectsRect(rect, view, segmentHit);
}

bool CDrawArcCif::CheckRole(bool automatic, QString& role, bool& alreadyUsed, bool& notARole)
{
    role = TrimSpaces(role);
    alreadyUsed = false;
    notARole = false;
    CDrawObj* entity = GetEntite();
    auto* cif = dynamic_cast<CDrawCif*>(GetCif());
    // With an end unresolved there is nothing to compare, so the role is accepted with both flags
    // false.
    if (!entity || !cif)
        return true;

    // The roles the entity plays in the CIF's associations.
    QStringList roles;
    int legsOfEntity = 0;
    ObjectList associations;
    cif->GetAssociations(associations);
    for (CDrawObj* element : associations) {
        auto* association = dynamic_cast<CDrawRelation*>(element);
        if (!association)
            continue;
        ObjectList legs;
        association->GetLiens(legs);
        for (CDrawObj* leg : legs) {
            if (LinkEntity(leg) != entity)
                continue;
            ++legsOfEntity;
            if (CDrawTexte* body = leg->GetBodyText()) {
                const QString legRole = LegRoleText(body->lstParametres);
                if (!legRole.isEmpty())
                    roles.append(legRole);
            }
        }
    }
    // With fewer than two legs to the entity its role is not ambiguous: any label passes, even an
    // empty one, and automatic mode assigns nothing.
    if (legsOfEntity < 2)
        return true;

    // The roles already named by the CIF's other links to the entity.
    QStringList used;
    ObjectList links;
    cif->GetLiensEntites(links);
    CDrawObj* self = GetHead();
    for (CDrawObj* head : links) {
        auto* link = static_cast<CDrawArcCif*>(head);
        // A manual check ignores this link's own label, or keeping the current role would count as
        // a duplicate. Automatic mode counts it as used.
        if (link->GetEntite() != entity || (head == self && !automatic))
            continue;
        const QString label = TrimSpaces(link->GetLibelle());
        if (!label.isEmpty())
            used.append(label);
    }

    if (automatic) {
        // With roles "chef" and "membre" and another link labelled "chef", "membre" remains and
        // becomes the label. When no role remains the label is left as it was. The `role` argument
        // is not updated here.
        roles.removeIf([&used](const QString& r) { return used.contains(r); });
        if (!roles.isEmpty()) {
            CPtrListParametre* items = HeadItems();
            if (items) {
                if (items->isEmpty()) {
                    auto* item = new CUnParametre;
                    item->nGenre = PARAM_CIF;
                    items->append(item);
                }
                for (CUnParametre* item : *items)
                    if (item && item->nGenre == PARAM_CIF)
                        item->strLibelle = roles.first();
            }
        }
        return true;
    }
    alreadyUsed = used.contains(role);
    // An empty role always ends up here as not a role, because empty leg roles were never
    // collected.
    notARole = !roles.contains(role);
    return !alreadyUsed && !notARole;
}

void CDrawArcCif::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!BeginLinkDrawing(view, dc, shadow))
        return;
    const int kind = GetArrowEndKind();
    DrawTypedPath(view, dc, true, kind ? FIN_FLECHE : FIN_AUCUNE, kind, m_pDoc ? m_pDoc->m_settings.TailleFleche : 1,
                  GetRelation() != nullptr);
}
