#include "view/tools.h"

#include <QPainter>
#include <QPen>

#include <climits>
#include <cstdlib>

#include "mcd/draw_entite.h"
#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "view/link_tools.h"
#include "view/zizarir_view.h"

ToolGesture Gesture;
int PreviousToolKind = TOOL_SELECT;

namespace {

CPoint ToLogical(CZizarirView* view, const CPoint& client) { return view->DPtoLP(client); }

bool NoPoint(const CPoint& p) { return p.x == -9999 && p.y == -9999; }

// A coordinate to the nearest multiple of the grid step, a remainder above half going up.
int SnapCoordinate(int v, int step)
{
    if (step <= 0)
        return v;
    int base = v - ((v % step) + step) % step;
    return v - base > step / 2 ? base + step : base;
}

// Where the elements may draw, so that a move or a resize leaves no trace behind.
void InvalidateMarks(CZizarirView* view) { view->InvalidateList(view->m_lstMarques); }

} // namespace

// ---- Base ---------------------------------------------------------------------------------

void CToolBase::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    view->SetCapture();
    Gesture.downPoint = Gesture.lastPoint = point;
    Gesture.buttonDown = 1;
}

void CToolBase::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint&) { view->SetCapture(); }

void CToolBase::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    Gesture.lastPoint = point;
    view->SetCursorSystem(QStringLiteral("IDC_ARROW"), false);
}

void CToolBase::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint&)
{
    view->ReleaseCapture();
    Gesture.buttonDown = 0;
    ReturnToSelect(view);
}

void CToolBase::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    if (view->HasCapture()) {
        view->ReleaseCapture();
        if (CZizarirDoc* doc = view->GetDocument())
            doc->UpdateAllViews();
    }
    if (!Gesture.buttonDown
        && (NoPoint(ptRightDown) || (std::abs(point.x - ptRightDown.x) < 2 && std::abs(point.y - ptRightDown.y) < 2)))
        ToggleSelectTool(view);
    Gesture.buttonDown = 0;
}

void CToolBase::OnLButtonDblClk(CZizarirView*, Qt::KeyboardModifiers, const CPoint&) {}

void CToolBase::DrawFeedback(CZizarirView*, DrawContext&) {}

// ---- Switching ----------------------------------------------------------------------------

void ReturnToSelect(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    const int setting = doc->m_settings.RetourOutilSelection;
    const bool back = setting == 0 || (setting == 1 && CurrentToolKind != DrawType::Arc);
    if (!back || CurrentToolKind == TOOL_SELECT)
        return;
    PreviousToolKind = CurrentToolKind;
    CurrentToolKind = TOOL_SELECT;
    if (ViewContext* active = doc->GetActiveView())
        active->SetCursorSystem(QStringLiteral("IDC_ARROW"), true);
}

void ToggleSelectTool(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    if (CurrentToolKind == TOOL_SELECT) {
        doc->SetToolKind(PreviousToolKind, true);
        return;
    }
    PreviousToolKind = CurrentToolKind;
    CurrentToolKind = TOOL_SELECT;
    if (ViewContext* active = doc->GetActiveView())
        active->SetCursorSystem(QStringLiteral("IDC_ARROW"), true);
}

// ---- Select tool --------------------------------------------------------------------------

CToolSelect::CToolSelect() : CToolBase(TOOL_SELECT) {}

void CToolSelect::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    if (view->HasCapture())
        return;
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    ptDown = point;
    sizeSnapRest = CSize(0, 0);
    const CPoint lp = ToLogical(view, point);
    Gesture.element = nullptr;
    Gesture.selectMode = SELECT_NONE;
    Gesture.selectHandle = 0;

    // Handles of the selection come before whatever lies on top of them.
    for (CDrawObj* e : view->m_lstSelection) {
        const int handle = e->HitTest(lp, view, true);
        if (handle > 0) {
            Gesture.element = e;
            Gesture.selectMode = SELECT_SIZE;
            Gesture.selectHandle = handle;
            break;
        }
    }
    if (Gesture.selectMode == SELECT_NONE) {
        if (CDrawObj* e = view->ObjectAt(lp)) {
            Gesture.selectMode = SELECT_MOVE;
            if (!view->IsSelected(e))
                view->Select(e, ctrl, false, true);
            view->PickAttribute(e, lp);
        }
    }
    if (Gesture.selectMode == SELECT_NONE) {
        if (!ctrl)
            view->Select(nullptr, false);
        Gesture.selectMode = SELECT_RECT;
        view->SetToolFeedback([this](CZizarirView* v, DrawContext& dc) { DrawFeedback(v, dc); });
    }
    Gesture.prevPoint = lp;
    view->SetCapture();
    Gesture.downPoint = Gesture.lastPoint = point;
    Gesture.buttonDown = 1;
}

void CToolSelect::Move(CZizarirView* view, const CPoint& client, const CPoint& lp)
{
    CZizarirDoc* doc = view->GetDocument();
    const bool grid = doc->m_bMagnetisme && !view->m_pRubrique;
    const int step = doc->GetGridStep();
    const CSize scrolled = view->AutoScroll(QPoint(client.x, client.y));
    Gesture.downPoint = CPoint(Gesture.downPoint.x - scrolled.cx, Gesture.downPoint.y - scrolled.cy);
    Gesture.lastPoint = CPoint(Gesture.lastPoint.x - scrolled.cx, Gesture.lastPoint.y - scrolled.cy);

    CSize raw(lp.x - Gesture.prevPoint.x, lp.y - Gesture.prevPoint.y);
    CSize delta = raw;
    bool applies = true;
    if (grid) {
        sizeSnapRest = CSize(sizeSnapRest.cx + raw.cx, sizeSnapRest.cy + raw.cy);
        delta = CSize(sizeSnapRest.cx / step * step, sizeSnapRest.cy / step * step);
        applies = std::abs(sizeSnapRest.cx) >= step || std::abs(sizeSnapRest.cy) >= step;
    }

    // Nothing crosses the sheet's left and top edges.
    int left = INT_MAX, top = INT_MAX;
    for (CDrawObj* e : view->m_lstMarques) {
        view->InvalidateElement(e);
        if (dynamic_cast<CDrawTexte*>(e) && e->m_pProprietaire && !e->m_pProprietaire->TextHasHandles())
            continue;
        if (!e->IsShownInView(view))
            continue;
        const CRect r = e->GetRect(view);
        if (r.left == -9999 && r.top == -9999 && r.right == -9999 && r.bottom == -9999)
            continue;
        left = std::min(left, int(r.left));
        top = std::min(top, int(r.top));
    }
    bool clampX = false, clampY = false;
    if (left != INT_MAX) {
        if (delta.cx + left < 0) {
            delta.cx = -left;
            clampX = true;
        }
        if (raw.cx + left < 0) {
            raw.cx = -left;
            clampX = true;
        }
        if (delta.cy + top < 0) {
            delta.cy = -top;
            clampY = true;
        }
        if (raw.cy + top < 0) {
            raw.cy = -top;
            clampY = true;
        }
    }
    const QList<CDrawObj*> selection = view->m_lstSelection;
    for (CDrawObj* e : selection) {
        if (applies)
            e->MoveBy(delta, view);
        e->Offset(raw);
    }
    for (CDrawObj* e : view->m_lstMarques)
        e->ResetLayoutCache(false);
    doc->SetModifiedFlag();
    InvalidateMarks(view);
    if (grid && applies)
        sizeSnapRest = CSize(sizeSnapRest.cx % step, sizeSnapRest.cy % step);
    if (!clampX)
        Gesture.prevPoint.x = lp.x;
    if (!clampY)
        Gesture.prevPoint.y = lp.y;
}

void CToolSelect::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    if (!NoPoint(ptRightDown))
        view->ScrollToPosition(CPoint(ptScrollRightDown.x - (point.x - ptRightDown.x),
                                      ptScrollRightDown.y - (point.y - ptRightDown.y)));
    const CPoint lp = ToLogical(view, point);
    CZizarirDoc* doc = view->GetDocument();
    if (!view->HasCapture() || !doc) {
        CToolBase::OnMouseMove(view, keys, point);
        return;
    }
    switch (Gesture.selectMode) {
    case SELECT_RECT: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        Gesture.downPoint = CPoint(Gesture.downPoint.x - d.cx, Gesture.downPoint.y - d.cy);
        view->viewport()->update();
        CToolBase::OnMouseMove(view, keys, point);
        return;
    }
    case SELECT_MOVE: Move(view, point, lp); break;
    case SELECT_SIZE: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        Gesture.downPoint = CPoint(Gesture.downPoint.x - d.cx, Gesture.downPoint.y - d.cy);
        if (CDrawObj* e = Gesture.element) {
            InvalidateMarks(view);
            CPoint p = lp;
            if (doc->m_bMagnetisme) {
                const int step = doc->GetGridStep();
                p = CPoint(SnapCoordinate(p.x, step), SnapCoordinate(p.y, step));
            }
            e->MoveHandleTo(Gesture.selectHandle, p, view);
            e->MoveControlPoint(Gesture.selectHandle, lp, view);
            e->OnDisplayChanged(view, Gesture.selectHandle);
            for (CDrawObj* m : view->m_lstMarques)
                m->ResetLayoutCache(false);
            doc->SetModifiedFlag();
            InvalidateMarks(view);
        }
        Gesture.prevPoint = lp;
        break;
    }
    default: Gesture.prevPoint = lp; break;
    }
    Gesture.lastPoint = point;
    if (CurrentToolKind == TOOL_SELECT)
        view->SetCursorSystem(QStringLiteral("IDC_ARROW"), false);
}

void CToolSelect::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    if (view->HasCapture()) {
        InvalidateMarks(view);
        if (Gesture.selectMode == SELECT_RECT) {
            view->SetToolFeedback({});
            CRect band(Gesture.downPoint.x, Gesture.downPoint.y, Gesture.lastPoint.x, Gesture.lastPoint.y);
            band.NormalizeRect();
            view->SelectInRect(band);
            view->viewport()->update();
        } else if (CZizarirDoc* doc = view->GetDocument()) {
            doc->ArrangeObjects();
            doc->UpdateAllViews();
        }
        if (point != ptDown && (Gesture.selectMode == SELECT_MOVE || Gesture.selectMode == SELECT_SIZE) && bNotify)
            view->PostModelChanged(2);
    }
    view->ReleaseCapture();
    Gesture.buttonDown = 0;
    ReturnToSelect(view);
}

void CToolSelect::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    Gesture.selectMode = SELECT_NONE;
    ptScrollRightDown = view->ScrollPosition();
    ptRightDown = point;
    view->SetCapture();
}

void CToolSelect::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    CToolBase::OnRButtonUp(view, keys, point);
    ptRightDown = ptScrollRightDown = CPoint(-9999, -9999);
    Gesture.buttonDown = 0;
}

void CToolSelect::DrawFeedback(CZizarirView* view, DrawContext& dc)
{
    if (Gesture.selectMode != SELECT_RECT || !Gesture.buttonDown)
        return;
    CRect band = view->DPtoLP(CRect(Gesture.downPoint.x, Gesture.downPoint.y, Gesture.lastPoint.x, Gesture.lastPoint.y));
    band.NormalizeRect();
    QPainter* painter = dc.painter();
    painter->save();
    painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(band.left, band.top, band.Width(), band.Height()));
    painter->restore();
}

// ---- Entity tool --------------------------------------------------------------------------

CToolEntite::CToolEntite() : CToolBase(DrawType::Entite) {}

void CToolEntite::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    CToolBase::OnLButtonDown(view, keys, point);
    const CPoint lp = ToLogical(view, point);
    CDrawEntite* e = AddNewEntite(*doc, view, CRect(lp.x, lp.y, lp.x, lp.y));
    view->Select(e, false);
    Gesture.selectMode = SELECT_SIZE;
    Gesture.element = e;
    Gesture.selectHandle = 1;
    Gesture.prevPoint = lp;
    OnMouseMove(view, keys, point);
}

void CToolEntite::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    view->SetCursorResource(13002, false);
    SelectTool().OnMouseMove(view, keys, point);
}

void CToolEntite::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool().ptDown = point;
    SelectTool().OnLButtonUp(view, keys, point);
    if (bNotify)
        view->PostModelChanged(1);
}

void CToolEntite::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool().OnRButtonDown(view, keys, point);
}

void CToolEntite::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool().OnRButtonUp(view, keys, point);
}

// ---- Registry -----------------------------------------------------------------------------

CToolSelect& SelectTool()
{
    static CToolSelect tool;
    return tool;
}

CToolBase* ToolForKind(int kind)
{
    static CToolEntite entite;
    if (kind == TOOL_SELECT)
        return &SelectTool();
    if (kind == DrawType::Entite)
        return &entite;
    if (kind == DrawType::Arc || kind == TOOL_CASSER_ARC)
        return &LinkTool();
    if (kind == DrawType::Trait)
        return &LineTool();
    if (kind == DrawType::Fleche)
        return &ArrowTool();
    return nullptr;
}

CToolBase* CurrentTool() { return ToolForKind(CurrentToolKind); }
