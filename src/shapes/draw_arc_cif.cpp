#include "shapes/draw_arc_cif.h"

#include "common/text_helpers.h"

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
