#include "shapes/draw_arc_contrainte.h"

#include "model/un_parametre.h"

CDrawArcContrainte::CDrawArcContrainte() { m_nKind = DrawKind::ArcContrainte; }

CDrawArcContrainte::CDrawArcContrainte(CZizarirDoc* doc)
    : CDrawArc(doc, DrawKind::ArcContrainte)
{
}

int CDrawArcContrainte::GetType() const { return DrawType::ArcContrainte; }

CDrawObj* CDrawArcContrainte::CopyTo(CDrawObj* target, CloneList& list)
{
    return target ? nullptr : CopyNodeTo(std::make_unique<CDrawArcContrainte>(), list);
}

void CDrawArcContrainte::BuildParameters() { BuildSingleItem(PARAM_CIF); }

void CDrawArcContrainte::InvalidateCaches()
{
    CDrawArc::InvalidateCaches();
    cibleCache.Reset();
    lissageLienCache.Reset();
    contrainteCache.Reset();
}

bool CDrawArcContrainte::IsInLogicalModel() { return true; }

bool CDrawArcContrainte::IsCassureLissee()
{
    RefreshCibleFlags();
    return lissageLienCache.valeur != 0;
}

CDrawObj* CDrawArcContrainte::GetContrainte()
{
    return contrainteCache.Get([this] { return FindEnd(DrawKind::Contrainte); });
}

void CDrawArcContrainte::RefreshCibleFlags()
{
    if (cibleCache.bCalcule && lissageLienCache.bCalcule)
        return;
    const CUnParametre* item = FirstHeadItem(PARAM_CIF);
    cibleCache.valeur = item ? item->bCible : 0;
    lissageLienCache.valeur = item ? item->bLissageCassure : 0;
    cibleCache.bCalcule = lissageLienCache.bCalcule = 1;
}

int CDrawArcContrainte::GetCible()
{
    RefreshCibleFlags();
    return cibleCache.valeur;
}

void CDrawArcContrainte::SetCible(int flag) { SetItemsCible(PARAM_CIF, flag); }

QString CDrawArcContrainte::GetLibelle() const { return FirstItemLabel(PARAM_CIF); }

QString CDrawArcContrainte::GetShortLabel(CUnParametre* item)
{
    if (!item || GetType() != DrawType::ArcContrainte || item->nGenre != PARAM_CIF)
        return QString();
    return item->strLibelle;
}

QString CDrawArcContrainte::GetLabel(CUnParametre*, int&) { return QString(); }
QString CDrawArcContrainte::GetAltLabel(CUnParametre*, int&) { return QString(); }
