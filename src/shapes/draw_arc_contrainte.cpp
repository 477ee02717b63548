/*
 * Builds the link from a constraint and works out, from its target flag and the constraint it
 * hangs on, which symbol its end shows.
 */
#include "shapes/draw_arc_contrainte.h"

#include "mcd/draw_contrainte.h"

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
    auto* contrainte = dynamic_cast<CDrawContrainte*>(GetContrainte());
    // Any other constraint type, no constraint or a zero target flag gives 0.
    return GetCible() && contrainte && contrainte->GetTypeContrainte() == CONTRAINTE_I ? DrawKind::Relation : 0;
}
