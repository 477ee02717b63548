#include "shapes/draw_arc_cif.h"

#include "common/text_helpers.h"
#include "model/un_parametre.h"

CDrawArcCif::CDrawArcCif() { m_nKind = DrawKind::ArcCif; }

CDrawArcCif::CDrawArcCif(CZizarirDoc* doc)
    : CDrawArc(doc, DrawKind::ArcCif)
{
}

int CDrawArcCif::GetType() const { return DrawType::ArcCif; }

CDrawObj* CDrawArcCif::CopyTo(CDrawObj* target, CloneList& list)
{
    return target ? nullptr : CopyNodeTo(std::make_unique<CDrawArcCif>(), list);
}

void CDrawArcCif::BuildParameters() { BuildSingleItem(PARAM_CIF); }

void CDrawArcCif::InvalidateCaches()
{
    CDrawArc::InvalidateCaches();
    cibleCache.Reset();
    lissageLienCache.Reset();
    cifCache.Reset();
}

bool CDrawArcCif::IsInLogicalModel() { return true; }

bool CDrawArcCif::IsCassureLissee()
{
    RefreshCibleFlags();
    return lissageLienCache.valeur != 0;
}

CDrawObj* CDrawArcCif::GetCif()
{
    return cifCache.Get([this] { return FindEnd(DrawKind::Cif); });
}

void CDrawArcCif::RefreshCibleFlags()
{
    if (cibleCache.bCalcule && lissageLienCache.bCalcule)
        return;
    const CUnParametre* item = FirstHeadItem(PARAM_CIF);
    cibleCache.valeur = item ? item->bCible : 0;
    lissageLienCache.valeur = item ? item->bLissageCassure : 0;
    cibleCache.bCalcule = lissageLienCache.bCalcule = 1;
}

int CDrawArcCif::GetCible()
{
    RefreshCibleFlags();
    return cibleCache.valeur;
}

void CDrawArcCif::SetCible(int flag) { SetItemsCible(PARAM_CIF, flag); }

QString CDrawArcCif::GetLibelle() const { return FirstItemLabel(PARAM_CIF); }

bool CDrawArcCif::CheckRole(bool, QString& role, bool& alreadyUsed, bool& notARole)
{
    role = TrimSpaces(role);
    alreadyUsed = false;
    notARole = false;
    if (!GetEntite() || !GetCif())
        return true;
    // The entity's roles come from the legs of the CIF's associations; until CIFs and
    // associations are model elements every role is accepted and none is chosen.
    return true;
}

QString CDrawArcCif::GetShortLabel(CUnParametre* item)
{
    if (!item || GetType() != DrawType::ArcCif || item->nGenre != PARAM_CIF)
        return QString();
    return item->strLibelle;
}

QString CDrawArcCif::GetLabel(CUnParametre*, int&) { return QString(); }
QString CDrawArcCif::GetAltLabel(CUnParametre*, int&) { return QString(); }
