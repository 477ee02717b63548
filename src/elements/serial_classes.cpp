#include "elements/serial_classes.h"

#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_entite_uml.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/draw_relation.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/rattach.h"
#include "model/une_vue_urbanisme.h"
#include "platform/class_registry.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_heritage_uml.h"
#include "mcd/draw_arc_objet_libre.h"
#include "mcd/draw_arc_regle.h"
#include "shapes/draw_crayon.h"
#include "shapes/draw_ellipse.h"
#include "shapes/draw_fleche.h"
#include "shapes/draw_image.h"
#include "shapes/draw_prof.h"
#include "shapes/draw_rectangle.h"
#include "shapes/draw_titre.h"
#include "shapes/draw_trait.h"

// The stored classes, in the order they are registered:
//   CUneVueUrbanisme, CDrawArc, CDrawArcCif, CDrawArcContrainte, CDrawArcHeritage,
//   CDrawArcHeritageUML, CDrawArcObjetLibre, CDrawArcRegle, CDrawObj, CDrawCif,
//   CDrawContrainte, CDrawCrayon, CDrawEllipse, CDrawEntite, CDrawEntiteUML, CDrawFleche,
//   CDrawHeritage, CDrawImage, CDrawProf, CDrawRectangle, CDrawRegle, CDrawRelation,
//   CDrawTexte, CDrawTitre, CDrawTrait, CRattach.
// A stored class name outside this list makes a model file unreadable. Each class joins
// here, in that order, as it is written.
void registerSerialClasses()
{
    RegisterSerialClass<CUneVueUrbanisme>("CUneVueUrbanisme");
    RegisterSerialClass<CDrawArc>("CDrawArc");
    RegisterSerialClass<CDrawArcCif>("CDrawArcCif");
    RegisterSerialClass<CDrawArcContrainte>("CDrawArcContrainte");
    RegisterSerialClass<CDrawArcHeritage>("CDrawArcHeritage");
    RegisterSerialClass<CDrawArcHeritageUML>("CDrawArcHeritageUML");
    RegisterSerialClass<CDrawArcObjetLibre>("CDrawArcObjetLibre");
    RegisterSerialClass<CDrawArcRegle>("CDrawArcRegle");
    RegisterSerialClass<CDrawObj>("CDrawObj");
    RegisterSerialClass<CDrawCif>("CDrawCif");
    RegisterSerialClass<CDrawContrainte>("CDrawContrainte");
    RegisterSerialClass<CDrawCrayon>("CDrawCrayon");
    RegisterSerialClass<CDrawEllipse>("CDrawEllipse");
    RegisterSerialClass<CDrawEntite>("CDrawEntite");
    RegisterSerialClass<CDrawEntiteUML>("CDrawEntiteUML");
    RegisterSerialClass<CDrawFleche>("CDrawFleche");
    RegisterSerialClass<CDrawHeritage>("CDrawHeritage");
    RegisterSerialClass<CDrawImage>("CDrawImage");
    RegisterSerialClass<CDrawProf>("CDrawProf");
    RegisterSerialClass<CDrawRectangle>("CDrawRectangle");
    RegisterSerialClass<CDrawRegle>("CDrawRegle");
    RegisterSerialClass<CDrawRelation>("CDrawRelation");
    RegisterSerialClass<CDrawTexte>("CDrawTexte");
    RegisterSerialClass<CDrawTitre>("CDrawTitre");
    RegisterSerialClass<CDrawTrait>("CDrawTrait");
    RegisterSerialClass<CRattach>("CRattach");
}
