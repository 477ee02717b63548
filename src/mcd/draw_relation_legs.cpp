// The association's legs and what it derives from them. Legs are not read yet: an
// association answers as one without legs (a functional dependency unless it asks for a
// table of its own, never n-ary, nothing to rebuild).
#include "mcd/draw_relation.h"

void CDrawRelation::GetLiens(ObjectList& list)
{
    list = cacheLiens.Get([](ObjectList&) {});
}

void CDrawRelation::GetLiensCif(ObjectList& list)
{
    list = cacheLiensCif.Get([](ObjectList&) {});
}

void CDrawRelation::GetCifs(ObjectList& list)
{
    list = cacheCifs.Get([](ObjectList&) {});
}

void CDrawRelation::GetCifsValides(ObjectList& list)
{
    list = cacheCifsValides.Get([](ObjectList&) {});
}

bool CDrawRelation::IsNaire()
{
    return naireCache.Get([] { return 0; }) != 0;
}

bool CDrawRelation::IsNaireMultiple()
{
    return naireMultipleCache.Get([] { return 0; }) != 0;
}

bool CDrawRelation::IsDF()
{
    return dfCache.Get([this] { return bTableCorrespondance ? 0 : 1; }) != 0;
}

bool CDrawRelation::CanCibleCif(CDrawObj*) { return false; }

void CDrawRelation::UpdateFromModel(ObjectList&) {}

void CDrawRelation::UpdateViewMembership() { m_bDerive = 0; }

void CDrawRelation::UpdateAssociationClass(ViewContext*, bool, bool) {}
