#include "view/illustration_tools.h"

#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/zizarir_doc.h"
#include "shapes/new_illustrations.h"
#include "view/view_tools.h"
#include "view/zizarir_view.h"

CToolIllustration::CToolIllustration(int kind, int cursor) : CToolCreate(kind, cursor) {}

CDrawObj* CToolIllustration::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    return AddNewIllustration(doc, view, nKind, lp);
}

void CToolIllustration::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    CDrawObj* created = view->Tools().gesture.element;
    // Ended by an undo or a redo, the gesture has nothing left to record.
    const bool underWay = view->HasCapture();
    SelectTool(view).ptDown = point;
    SelectTool(view).OnLButtonUp(view, keys, point);
    // A pencil click without a drag leaves no stroke; a thumbnail may shrink again.
    CZizarirDoc* doc = view->GetDocument();
    if (created && doc && doc->m_objets.contains(created))
        EndNewIllustration(created, view);
    view->Tools().gesture.element = nullptr;
    if (bNotify && underWay)
        view->GetDocument()->RequestCommit(CZizarirDoc::Commit::Snapshot);
}
