#include "model/serial_classes.h"

// The stored classes, in the order they are registered:
//   CUneVueUrbanisme, CDrawArc, CDrawArcCif, CDrawArcContrainte, CDrawArcHeritage,
//   CDrawArcHeritageUML, CDrawArcObjetLibre, CDrawArcRegle, CDrawObj, CDrawCif,
//   CDrawContrainte, CDrawCrayon, CDrawEllipse, CDrawEntite, CDrawEntiteUML, CDrawFleche,
//   CDrawHeritage, CDrawImage, CDrawProf, CDrawRectangle, CDrawRegle, CDrawRelation,
//   CDrawTexte, CDrawTitre, CDrawTrait, CRattach.
// A stored class name outside this list makes a model file unreadable.
void registerSerialClasses()
{
    // Each class joins here, in the order above, as it is written.
}
