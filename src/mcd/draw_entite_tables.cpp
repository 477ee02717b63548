// The entity's part of the logical model: its table, the keys it receives, and whether it
// may be a fictive class.
#include "mcd/draw_entite.h"

#include "mld/mld_context.h"

bool CDrawEntite::BuildClePrimaire(MldContext*, MldTableContent*, const std::vector<CDrawObj*>*,
                                   std::vector<CDrawObj*>*, bool, std::vector<CDrawObj*>*, bool, bool,
                                   QString, int)
{
    return true;
}

bool CDrawEntite::CanBeFictive()
{
    return true;
}
