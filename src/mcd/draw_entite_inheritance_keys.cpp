// Keys an entity receives from its super-types over its inheritance links. The inheritance
// node's builder fills this in; until then a sub-type receives no key this way.
#include "mcd/draw_entite.h"

bool CDrawEntite::ReceiveInheritedKeys(MldContext*, MldTableContent*, const std::vector<CDrawObj*>*,
                                       std::vector<CDrawObj*>*, std::vector<CDrawObj*>*, const QString&, int, bool,
                                       int)
{
    return true;
}
