#include "mcd/new_elements.h"

#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/draw_relation.h"
#include "model/zizarir_doc.h"

namespace {

// A new element of class T at `place` (a box or a point), named from `baseName` and the
// document's counter, with its three texts, as the creation tools make it.
template <class T, class Place>
T* AddNewElement(CZizarirDoc& doc, ViewContext* view, const Place& place, const QString& baseName)
{
    auto* element = new T(&doc, place);
    doc.AddObject(element);
    QString name = baseName;
    InitNewObject(view, element, name, QString());
    return element;
}

} // namespace

CDrawEntite* AddNewEntite(CZizarirDoc& doc, ViewContext* view, const CRect& r)
{
    return AddNewElement<CDrawEntite>(doc, view, r, BASE_NAME_ENTITE);
}

CDrawRelation* AddNewRelation(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawRelation>(doc, view, point, BASE_NAME_RELATION);
}

CDrawHeritage* AddNewHeritage(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawHeritage>(doc, view, point, BASE_NAME_HERITAGE);
}

CDrawRegle* AddNewRegle(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawRegle>(doc, view, point, BASE_NAME_REGLE);
}

CDrawCif* AddNewCif(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawCif>(doc, view, point, BASE_NAME_CIF);
}

CDrawContrainte* AddNewContrainte(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawContrainte>(doc, view, point, BASE_NAME_CONTRAINTE);
}
