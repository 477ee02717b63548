/*
 * Gives links that start from a CIF or a constraint their single labelled item, their cached flags
 * and one label position. Construction derives the type from the kind and keeps the source kind,
 * which GetSource later uses to search the chain's ends. RefreshCibleFlags fills both flag caches
 * from the head's first PARAM_CIF item, and GetCible and IsCassureLissee read through it. After
 * InvalidateCaches the next read looks everything up again.
 */
#include "mcd/draw_arc_cible.h"

#include "model/services/view_context.h"
#include "model/un_parametre.h"

CDrawArcCible::CDrawArcCible(int kind, int sourceKind)
    : m_nType(DrawTypeFromKind(kind))
    , m_nSourceKind(sourceKind)
{
    // The default base constructor receives no kind, so it is set here; the other constructor
    // passes it to CDrawArc.
    m_nKind = kind;
}

CDrawArcCible::CDrawArcCible(CZizarirDoc* doc, int kind, int sourceKind)
    : CDrawArc(doc, kind)
    , m_nType(DrawTypeFromKind(kind))
    , m_nSourceKind(sourceKind)
{
}

int CDrawArcCible::GetType() const { return m_nType; }

void CDrawArcCible::BuildParameters() { BuildSingleItem(PARAM_CIF); }

void CDrawArcCible::InvalidateCaches()
{
    CDrawArc::InvalidateCaches();
    cibleCache.Reset();
    lissageLienCache.Reset();
    sourceCache.Reset();
}

bool CDrawArcCible::IsInLogicalModel() { return true; }

bool CDrawArcCible::IsCassureLissee()
{
    RefreshCibleFlags();
    return lissageLienCache.valeur != 0;
}

int CDrawArcCible::CalcSize(ViewContext* view, int, TextAlignments&, TextAnchors& anchors, CDrawObj* excluded)
{
    const bool types = view && view->m_bAfficherType;
    StoreMcdLabelPoint(view, anchors, types, true, {0}, excluded);
    // Copies the point to the slot of the opposite data-type setting, so both hold the same
    // position.
    anchors[std::size_t(TextAnchorIndex(0, !types))] = anchors[std::size_t(TextAnchorIndex(0, types))];
    return 0;
}

CDrawObj* CDrawArcCible::GetSource()
{
    return sourceCache.Get([this] { return FindEnd(m_nSourceKind); });
}

void CDrawArcCible::RefreshCibleFlags()
{
    // Both flags come from one lookup, so it is skipped only when both are cached.
    if (cibleCache.bCalcule && lissageLienCache.bCalcule)
        return;
    const CUnParametre* item = FirstHeadItem(PARAM_CIF);
    cibleCache.valeur = item ? item->bCible : 0;
    lissageLienCache.valeur = item ? item->bLissageCassure : 0;
    cibleCache.bCalcule = lissageLienCache.bCalcule = 1;
}

int CDrawArcCible::GetCible()
{
    RefreshCibleFlags();
    return cibleCache.valeur;
}

void CDrawArcCible::SetCible(int flag) { SetItemsCible(PARAM_CIF, flag); }

QString CDrawArcCible::GetLibelle() const { return FirstItemLabel(PARAM_CIF); }

QString CDrawArcCible::GetShortLabel(CUnParametre* item)
{
    if (!item || item->nGenre != PARAM_CIF)
        return QString();
    return item->strLibelle;
}

QString CDrawArcCible::GetLabel(CUnParametre*, int&) { return QString(); }
QString CDrawArcCible::GetAltLabel(CUnParametre*, int&) { return QString(); }
