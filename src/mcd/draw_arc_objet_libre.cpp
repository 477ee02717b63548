/*
 * Builds, labels and draws a free link whose text comes from the items at the head of its chain.
 * The label and the smoothing flag come from one shared pass over those items, kept in two caches
 * that InvalidateCaches empties, so the getters call RefreshLabel before they read. Drawing is a
 * separate path that looks at the ends of the link to choose its end marker.
 */
#include "mcd/draw_arc_objet_libre.h"

#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

CDrawArcObjetLibre::CDrawArcObjetLibre() { m_nKind = DrawKind::ArcObjetLibre; }

CDrawArcObjetLibre::CDrawArcObjetLibre(CZizarirDoc* doc)
    : CDrawArc(doc, DrawKind::ArcObjetLibre)
{
    // Between illustrations no foreign key is made: no cascade is preset.
    complement = CComplementCleEtrangere();
}

int CDrawArcObjetLibre::GetType() const { return DrawType::ArcObjetLibre; }

CDrawObj* CDrawArcObjetLibre::CopyTo(CDrawObj* target, CloneList& list)
{
    // A copy is made only when no target is given; with an existing target nothing is copied and
    // null is returned.
    return target ? nullptr : CopyNodeTo(std::make_unique<CDrawArcObjetLibre>(), list);
}

void CDrawArcObjetLibre::BuildParameters() { BuildSingleItem(PARAM_OBJET_LIBRE); }

void CDrawArcObjetLibre::InvalidateCaches()
{
    CDrawArc::InvalidateCaches();
    // Both label caches are emptied together, since RefreshLabel fills them as a pair.
    libelleCache.Reset();
    lissageLienCache.Reset();
}

bool CDrawArcObjetLibre::IsInLogicalModel() { return false; }

void CDrawArcObjetLibre::RefreshLabel()
{
    // One missing value is enough to redo the pass, which then rewrites both.
    if (libelleCache.bCalcule && lissageLienCache.bCalcule)
        return;
    QString label;
    int lissage = 0;
    if (const CPtrListParametre* items = HeadItems()) {
        for (const CUnParametre* item : *items) {
            if (!item)
                continue;
            // Each item read replaces the label, while the smoothing flag only accumulates. With
            // items "A" (other kind, smoothed), "B" (link's kind, not smoothed) and "C", the
            // result is "B" and 1, and "C" is never read.
            label = item->strLibelle;
            if (item->bLissageCassure)
                lissage = 1;
            if (item->nGenre == PARAM_OBJET_LIBRE)
                break;
        }
    }
    libelleCache.valeur = label;
    lissageLienCache.valeur = lissage;
    // Set even when there are no items, so an empty label and 0 count as computed.
    libelleCache.bCalcule = lissageLienCache.bCalcule = 1;
}

QString CDrawArcObjetLibre::GetLibelle()
{
    RefreshLabel();
    return libelleCache.valeur;
}

bool CDrawArcObjetLibre::IsCassureLissee()
{
    RefreshLabel();
    return lissageLienCache.valeur != 0;
}

bool CDrawArcObjetLibre::IsShownWithIllustrations(ViewContext* view)
{
    // Without a view the link counts as shown.
    return !view || view->m_bAfficherTitre;
}

bool CDrawArcObjetLibre::IsVisible(ViewContext* view) { return IsSelectable(view) && IsShownWithIllustrations(view); }

bool CDrawArcObjetLibre::IsSelectable(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }

bool CDrawArcObjetLibre::TextHasHandles() { return true; }

int CDrawArcObjetLibre::CalcSize(ViewContext* view, int, TextAlignments&, TextAnchors& anchors, CDrawObj* excluded)
{
    const bool types = view && view->m_bAfficherType;
    StoreMcdLabelPoint(view, anchors, types, false, {0, 1, 2}, excluded);
    // The point was stored only for the current type setting; this copies it to the opposite slot
    // of each presentation, so both settings give the same anchor.
    for (int presentation = 0; presentation < 3; ++presentation)
        anchors[std::size_t(TextAnchorIndex(presentation, !types))] =
            anchors[std::size_t(TextAnchorIndex(presentation, types))];
    return 0;
}

CDrawObj* CDrawArcObjetLibre::GetRegle()
{
    return regleCache.Get([this] { return FindEnd(DrawKind::Regle); });
}

QString CDrawArcObjetLibre::GetShortLabel(CUnParametre* item)
{
    if (!item || GetType() != DrawType::ArcObjetLibre || item->nGenre != PARAM_OBJET_LIBRE)
        return QString();
    return item->strLibelle;
}

QString CDrawArcObjetLibre::GetLabel(CUnParametre* item, int&) { return GetShortLabel(item); }
QString CDrawArcObjetLibre::GetAltLabel(CUnParametre* item, int&) { return GetShortLabel(item); }

void CDrawArcObjetLibre::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!BeginLinkDrawing(view, dc, shadow))
        return;
    // The document pointer is tested before its settings are read; without a document there is no
    // arrow.
    const bool arrow = !GetEntite() && !GetRelation() && !GetRegle() && m_pDoc
        && m_pDoc->m_settings.AfficherFluxEntreRegle == 1;
    DrawTypedPath(view, dc, true, arrow ? FIN_FLECHE : FIN_AUCUNE, 0, m_pDoc ? m_pDoc->m_settings.TailleFleche : 1,
                  false);
}
