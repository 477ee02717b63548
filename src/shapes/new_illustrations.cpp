/*
 * Carries a new illustration through the mouse gesture that creates it. The press builds the
 * element, adds it to the document and applies the first drag step; each later move repeats that
 * step, and the release clears the creation flags. The release also decides whether a pencil
 * stroke is long enough to keep.
 */
#include "shapes/new_illustrations.h"

#include <QString>

#include "model/new_object.h"
#include "model/draw_kinds.h"
#include "model/zizarir_doc.h"
#include "shapes/draw_crayon.h"
#include "shapes/draw_ellipse.h"
#include "shapes/draw_image.h"
#include "shapes/draw_prof.h"
#include "shapes/draw_rectangle.h"
#include "shapes/draw_titre.h"

namespace {

template <class T, class... Args>
CDrawObj* AddNamed(CZizarirDoc& doc, ViewContext* view, const QString& baseName, Args&&... args)
{
    auto* element = new T(&doc, std::forward<Args>(args)...);
    // The element joins the document before it is initialised and named.
    doc.AddObject(element);
    QString name = baseName;
    InitNewObject(view, element, name, QString());
    return element;
}

} // namespace

namespace {

CDrawObj* CreateIllustration(CZizarirDoc& doc, ViewContext* view, int kind, CPoint point)
{
    // Both corners are the pressed point, so the box starts empty and takes its size from the
    // drag.
    const CRect r(point, point);
    switch (kind) {
    case DrawType::Titre: return AddNamed<CDrawTitre>(doc, view, BASE_NAME_TITRE, r);
    case DrawType::Rectangle: return AddNamed<CDrawRectangle>(doc, view, BASE_NAME_TITRE, r);
    case DrawType::Ellipse: return AddNamed<CDrawEllipse>(doc, view, BASE_NAME_TITRE, r);
    case DrawType::Image: return AddNamed<CDrawImage>(doc, view, QString(), r, false);
    case DrawType::Prof: return AddNamed<CDrawProf>(doc, view, QString(), r, view);
    case TOOL_VIGNETTE: {
        auto* thumbnail = static_cast<CDrawImage*>(AddNamed<CDrawImage>(doc, view, QString(), r, true));
        // Stays set until EndNewIllustration clears it, so a thumbnail must go through the release
        // step.
        thumbnail->bEnCreation = 1;
        thumbnail->LoadImage(&doc, true);
        return thumbnail;
    }
    case DrawType::Crayon: {
        // A stroke takes the point itself instead of a box, and skips the naming step the other
        // kinds go through.
        auto* stroke = new CDrawCrayon(&doc, point);
        stroke->bEnTrace = 1;
        doc.AddObject(stroke);
        return stroke;
    }
    default: return nullptr;
    }
}

} // namespace

CDrawObj* AddNewIllustration(CZizarirDoc& doc, ViewContext* view, int kind, CPoint point)
{
    CDrawObj* element = CreateIllustration(doc, view, kind, point);
    // The press is the first point of the drag: a stroke's first point, a box's minimum.
    DragNewIllustration(element, view, point);
    return element;
}

void DragNewIllustration(CDrawObj* element, ViewContext* view, CPoint point)
{
    // An unknown kind yields a null element, which AddNewIllustration passes straight here.
    if (!element)
        return;
    const int type = element->GetType();
    // These two kinds are dragged by control point 1, the box shapes by handle 1.
    if (type == DrawType::Crayon || type == DrawType::Prof)
        element->MoveControlPoint(1, point, view);
    else
        element->MoveHandleTo(1, point, view);
    element->OnDisplayChanged(view, 1);
}

bool EndNewIllustration(CDrawObj* element, ViewContext* view)
{
    if (auto* thumbnail = dynamic_cast<CDrawImage*>(element))
        thumbnail->bEnCreation = 0;
    auto* stroke = dynamic_cast<CDrawCrayon*>(element);
    // Other kinds are kept whatever their size; a null element fails both casts and gives false.
    if (!stroke)
        return element != nullptr;
    stroke->bEnTrace = 0;
    // Three points are the least that survive: a stroke with two is removed as well.
    if (stroke->polyligne.GetPointCount() > 2)
        return true;
    // A click without a drag leaves no stroke behind.
    if (stroke->m_pDoc)
        stroke->m_pDoc->SetModifiedFlag();
    ObjectList removed;
    stroke->RemoveFromModel(view, nullptr, nullptr, removed);
    return false;
}
