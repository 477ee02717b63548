#include "view/illustration_tools.h"

#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/zizarir_doc.h"
#include "shapes/new_illustrations.h"
#include "view/zizarir_view.h"

CToolIllustration::CToolIllustration(int kind, int cursor) : CToolCreate(kind, cursor) {}

CDrawObj* CToolIllustration::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    return AddNewIllustration(doc, view, nKind, lp);
}

void CToolIllustration::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    CDrawObj* created = Gesture.element;
    SelectTool().ptDown = point;
    SelectTool().OnLButtonUp(view, keys, point);
    // A pencil click without a drag leaves no stroke; a thumbnail may shrink again.
    CZizarirDoc* doc = view->GetDocument();
    if (created && doc && doc->m_objets.contains(created))
        EndNewIllustration(created, view);
    Gesture.element = nullptr;
    if (bNotify)
        view->PostModelChanged(2);
}

CToolBase* IllustrationToolForKind(int kind)
{
    static CToolIllustration titre(DrawType::Titre, 13066);
    static CToolIllustration rectangle(DrawType::Rectangle, 13061);
    static CToolIllustration ellipse(DrawType::Ellipse, 13063);
    static CToolIllustration image(DrawType::Image, 13054);
    static CToolIllustration vignette(TOOL_VIGNETTE, 13054);
    static CToolIllustration prof(DrawType::Prof, 13064);
    static CToolIllustration crayon(DrawType::Crayon, 13067);
    switch (kind) {
    case DrawType::Titre: return &titre;
    case DrawType::Rectangle: return &rectangle;
    case DrawType::Ellipse: return &ellipse;
    case DrawType::Image: return &image;
    case TOOL_VIGNETTE: return &vignette;
    case DrawType::Prof: return &prof;
    case DrawType::Crayon: return &crayon;
    default: return nullptr;
    }
}
